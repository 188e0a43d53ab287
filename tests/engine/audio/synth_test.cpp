// The synthesizer, the recipe syntax and WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"

using namespace engine;

namespace {

// Measures pitch by counting sign changes, with zero taken as positive, between neighbouring
// samples in [from, to); a tone crosses twice per cycle. The tests below build recipes by hand or
// parse them from text, synthesize them and check the numbers that come out. Others cover note
// names and WAV bytes, where a valid file is encoded once and then damaged in one place at a time.
// Parser and decoder report problems through an optional error argument and do not throw.
int zeroCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

}  // namespace

TEST(Synth, ToneHasItsPitchLengthAndEnvelope) {
    Recipe r{"a", {}};
    Tone t;
    t.freq = 440;
    t.duration = 1.0f;
    t.volume = 0.5f;
    t.attack = 0.1f;
    t.release = 0.1f;
    r.tones.push_back(t);
    const auto s = synthesize(r, 22050);
    ASSERT_EQ(s.size(), 22050u);
    // 440 Hz crosses zero 880 times a second; count over the steady middle half.
    EXPECT_NEAR(zeroCrossings(s, 5512, 16537), 440, 3);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Half volume of full scale is about 16384; the margin allows for samples that miss the exact
    // crest.
    EXPECT_NEAR(peak, 0.5 * 32767, 400);
    // Starts and ends silent: no click.
    EXPECT_LT(std::abs(s[10]), 200);
    EXPECT_LT(std::abs(s.back()), 200);

    // An exponential sweep from 440 to 880 Hz: about 505 Hz around 0.2 s, 766 Hz around 0.8 s.
    r.tones[0].freqEnd = 880;
    const auto sweep = synthesize(r, 22050);
    // Samples 2205 to 6615 span 0.1 to 0.3 s. Two crossings per cycle over 0.2 s means dividing by
    // 0.4 to get Hz. The expected value is 440 * 2^0.2, about 505; the next window, centred on 0.8
    // s, gives 440 * 2^0.8, about 766.
    EXPECT_NEAR(zeroCrossings(sweep, 2205, 6615) / 0.4, 505, 15);
    EXPECT_NEAR(zeroCrossings(sweep, 15435, 19845) / 0.4, 766, 15);
}

TEST(Synth, LoudStacksAreLimitedAndNoiseIsRepeatable) {
    Recipe r{"noisy", {}};
    Tone loud;
    loud.volume = 1;
    loud.duration = 0.2f;
    for (int i = 0; i < 4; ++i) r.tones.push_back(loud);  // four full-scale tones at once
    const auto s = synthesize(r, 22050);
    for (int16_t v : s) ASSERT_LE(std::abs(static_cast<int>(v)), 32767);

    Recipe n{"hiss", {}};
    Tone t;
    t.wave = Waveform::Noise;
    t.duration = 0.1f;
    n.tones.push_back(t);
    // Two separate calls must agree, so the noise cannot depend on state left by an earlier
    // synthesis.
    EXPECT_EQ(synthesize(n, 22050), synthesize(n, 22050));
    n.name = "other hiss";
    // The tones are identical and only the name differs, so the name takes part in choosing the
    // noise.
    EXPECT_NE(synthesize(n, 22050), synthesize(Recipe{"hiss", n.tones}, 22050));
}

TEST(RecipeParser, ReadsClipsTonesMelodiesAndReportsMistakesByLine) {
    std::vector<std::string> errors;
    const auto recipes = parseRecipes(
        "# bank\n"
        "clip ding gain=0.5\n"
        "tone wave=square freq=880 to=440 at=0.1 dur=0.2 vol=0.3 duty=0.25\n"
        "clip tune loop length=2\n"
        "melody beat=0.5 notes=C4:1,R:1,F#4:2  # a comment after a space\n"
        "tone wave=buzz freq=1\n"
        "tone freq=abc\n"
        "clip\n"
        "tone freq=100 colour=red\n",
        &errors);
    // The nameless clip line opens no recipe, which leaves ding and tune.
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].name, "ding");
    EXPECT_FLOAT_EQ(recipes[0].gain, 0.5f);
    ASSERT_EQ(recipes[0].tones.size(), 1u);
    const Tone& t = recipes[0].tones[0];
    EXPECT_EQ(t.wave, Waveform::Square);
    EXPECT_FLOAT_EQ(t.freqEnd, 440);
    EXPECT_FLOAT_EQ(t.start, 0.1f);
    EXPECT_FLOAT_EQ(t.duty, 0.25f);

    EXPECT_TRUE(recipes[1].loop);
    EXPECT_FLOAT_EQ(recipes[1].length, 2);
    ASSERT_EQ(recipes[1].tones.size(), 2u);  // the rest makes no tone
    EXPECT_NEAR(recipes[1].tones[0].freq, 261.63f, 0.01f);
    // With a beat of 0.5 s, C4 fills 0 to 0.5 and the rest runs to 1.0, where F#4 begins. A rest
    // therefore moves the time on even though it adds no tone.
    EXPECT_FLOAT_EQ(recipes[1].tones[1].start, 1.0f);
    EXPECT_NEAR(recipes[1].tones[1].freq, 369.99f, 0.01f);
    // Two seconds at 1000 samples per second.
    EXPECT_EQ(synthesize(recipes[1], 1000).size(), 2000u);  // the loop keeps its bar length

    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("line 6"), std::string::npos);
    EXPECT_NE(errors[0].find("buzz"), std::string::npos);
    EXPECT_NE(errors[1].find("line 7"), std::string::npos);
    EXPECT_NE(errors[2].find("line 8"), std::string::npos);
    EXPECT_NE(errors[3].find("colour"), std::string::npos);
}

TEST(RecipeParser, NoteNames) {
    const struct {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440}, {"A5", 880}, {"C4", 261.63f}, {"Bb3", 233.08f}, {"C#5", 554.37f},
                 {"H2", 0},   {"A", 0},    {"Ax", 0},       {"", 0}};
    // Bb3 lies 11 semitones below A4: 440 * 2^(-11/12) is about 233.08. An unknown letter, a
    // missing or non-numeric octave and an empty name all give 0 instead of an error.
    for (const auto& c : cases) EXPECT_NEAR(noteFrequency(c.name), c.hz, 0.01f) << c.name;
}

TEST(Wav, RoundTripsAndReadsStreamedHeadersButRejectsOtherFormats) {
    // Includes both ends of the 16-bit range, so a lossy scaling or sign slip would show.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const std::string wav = encodeWav(samples, 16000);
    auto back = decodeWav(wav);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 16000);
    EXPECT_EQ(back->samples, samples);

    // A streaming writer leaves the data size at its maximum; the file's end is the limit.
    std::string streamed = wav;
    // Bytes 40 to 43 hold the data chunk's size, lowest byte first. The explicit count of 4 fixes
    // how many bytes the string takes.
    streamed.replace(40, 4, std::string("\xff\xff\xff\x7f", 4));
    ASSERT_TRUE(decodeWav(streamed));
    EXPECT_EQ(decodeWav(streamed)->samples, samples);

    std::string error;
    std::string floatWav = wav;
    floatWav[20] = 3;  // IEEE float format tag
    EXPECT_FALSE(decodeWav(floatWav, &error));
    EXPECT_EQ(error, "not PCM");
    EXPECT_FALSE(decodeWav("RIFF", &error));
    // The first 36 bytes hold the RIFF header and the format chunk, so the cut falls just before
    // the data chunk.
    EXPECT_FALSE(decodeWav(wav.substr(0, 36), &error));
    EXPECT_EQ(error, "no data chunk");
}

// A header's sample rate goes into the byte rate (twice it) when the clip is written again for
// the mixer: a rate past int/2 overflowed there (the fuzzer's file: 2,046,828,352 Hz). Rates
// past any sound card's are refused on reading and writing alike.
TEST(Wav, SampleRatesPastAnySoundCardAreRefused) {
    const std::string wav = encodeWav({1, 2, 3}, 22050);
    auto withRate = [&](uint32_t rate) {
        std::string w = wav;
        for (int i = 0; i < 4; ++i) w[24 + i] = static_cast<char>((rate >> (8 * i)) & 0xff);
        return w;
    };
    std::string error;
    for (uint32_t rate : {2046828352u, 0x80000000u, 0xffffffffu, 384001u, 0u}) {
        EXPECT_FALSE(decodeWav(withRate(rate), &error)) << rate;
        EXPECT_FALSE(error.empty()) << rate;
    }
    EXPECT_EQ(decodeWav(withRate(384000))->sampleRate, 384000);
    EXPECT_EQ(decodeWav(withRate(8000))->samples, (std::vector<int16_t>{1, 2, 3}));
    for (int rate : {0, -1, 384001, 2046828352, std::numeric_limits<int>::max()})
        EXPECT_EQ(encodeWav({1, 2, 3}, rate), "") << rate;
    EXPECT_EQ(decodeWav(encodeWav({1, 2, 3}, 384000))->sampleRate, 384000);
}

// Every WAV the fuzzer found a fault with is refused with a reason (each held a rate past any
// sound card's).
TEST(Wav, TheFuzzersFindsAreRefused) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(MINDORA_FUZZ_FINDS "/wav")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        EXPECT_FALSE(decodeWav(bytes, &error)) << e.path();
        EXPECT_FALSE(error.empty()) << e.path();
        ++files;
    }
    EXPECT_GE(files, 1);
}

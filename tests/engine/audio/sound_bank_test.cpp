// The sound bank: every clip the games need exists and sounds sane; missing ones are silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"

using namespace engine;

// Checks the bank from four sides: the built-in clips, a name it does not hold, the spoken
// language names with their chime fallback, and the moment a clip's samples come into being. Each
// test builds its own bank, either with the default recipes or from a short recipe text, so stored
// clips do not pass between tests. The log is shared, which is why tests that count its lines
// clear it first and those that silence it switch quiet mode off at the end.
TEST(SoundBank, HasEveryGameClipAudibleShortAndUnclipped) {
    Log::setQuiet(true);
    Log::clearCaptured();
    SoundBank bank;
    const char* needed[] = {"tap",      "card_flip", "correct", "wrong", "tick", "time_up",
                            "whoosh",   "swap",      "lift",    "land",  "win",  "lose",
                            "complete", "hint",      "pop",     "tune"};
    for (const char* name : needed) {
        const AudioClip* c = bank.find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->name(), name);
        EXPECT_EQ(c->sampleRate(), SoundBank::kSampleRate);
        const bool tune = std::string(name) == "tune";
        EXPECT_GT(c->length(), 0.01) << name;
        EXPECT_LT(c->length(), tune ? 20.0 : 2.0) << name;
        int peak = 0, atFullScale = 0;
        for (int16_t v : c->samples()) {
            // Widening to int before taking the magnitude keeps -32768 valid, as its positive
            // value does not fit in int16_t.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            // The comparison adds 0 or 1, so this counts samples at or near either limit; up to
            // ten such peaks are tolerated.
            atFullScale += std::abs(static_cast<int>(v)) >= 32000;
        }
        EXPECT_GT(peak, 3000) << name << " is too quiet to hear";
        EXPECT_LE(atFullScale, 10) << name << " clips";
    }
    EXPECT_NEAR(bank.find("tune")->length(), 9.6, 1e-3);  // loops on its bar
    // Asserted after every clip's samples were read, so complaints raised during lazy synthesis
    // count too. The message with front() is evaluated only on failure, when the list is not
    // empty.
    EXPECT_TRUE(Log::captured().empty()) << Log::captured().front().text;
    Log::setQuiet(false);
}

TEST(SoundBank, UnknownClipIsSilentNamedAndLoggedOnce) {
    Log::setQuiet(true);
    Log::clearCaptured();
    SoundBank bank("clip beep\ntone freq=1000 dur=0.1\n");
    EXPECT_EQ(bank.names(), std::vector<std::string>{"beep"});
    const AudioClip& c = bank.clip("trumpet");
    EXPECT_TRUE(c.valid());
    EXPECT_EQ(c.name(), "trumpet");
    EXPECT_TRUE(c.samples().empty());
    // The same address comes back, so the placeholder is kept under its name, and the second
    // request adds no log line.
    EXPECT_EQ(&bank.clip("trumpet"), &c);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].text.find("\"trumpet\""), std::string::npos);
    Log::setQuiet(false);
}

TEST(SoundBank, LanguageNamesAreSpokenWhenMadeAndDistinctChimesOtherwise) {
    Log::setQuiet(true);
    SoundBank bank;
    bank.setVoiceFolder("/nonexistent/voice");
    const AudioClip& en = bank.languageName(1);
    const AudioClip& es = bank.languageName(2);
    const AudioClip& pt = bank.languageName(3);
    EXPECT_EQ(en.name(), "chime_english");
    EXPECT_EQ(pt.name(), "chime_portuguese");
    EXPECT_NE(en.samples(), es.samples());
    EXPECT_NE(es.samples(), pt.samples());
    EXPECT_EQ(bank.languageName(7).name(), "chime_english");

    // Broken recordings: one cut off after its header, one not a WAV at all.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mindora-voice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "english.wav", std::ios::binary) << encodeWav({}, 22050);
    std::ofstream(dir / "spanish.wav", std::ios::binary) << "not a sound";
    SoundBank broken;
    broken.setVoiceFolder(dir);
    EXPECT_EQ(broken.languageName(1).name(), "chime_english");
    EXPECT_EQ(broken.languageName(2).name(), "chime_spanish");

    // A bank of names wins over the WAVs: its files are played as they are, a name it lacks
    // is a chime.
    std::filesystem::create_directories(dir / "names");
    std::ofstream(dir / "names" / "spanish.ogg") << "OggS";
    std::ofstream(dir / "names" / "index.tsv") << "spanish\tspanish.ogg\t1.45\n";
    SoundBank named;
    named.setVoiceFolder(dir);
    const AudioClip& spanish = named.languageName(2);
    EXPECT_EQ(spanish.name(), "voice_spanish");
    EXPECT_EQ(spanish.file(), (dir / "names" / "spanish.ogg").string());
    EXPECT_NEAR(spanish.length(), 1.45, 1e-3);
    EXPECT_EQ(named.languageName(3).name(), "chime_portuguese");
    std::filesystem::remove_all(dir);

    SoundBank spoken;  // the build's own folder: espeak-ng voices when it was installed
    const AudioClip& voice = spoken.languageName(2);
    EXPECT_TRUE(voice.name() == "voice_spanish" || voice.name() == "chime_spanish") << voice.name();
    if (voice.name() == "voice_spanish") {
        EXPECT_GT(voice.length(), 0.3);
    }
    Log::setQuiet(false);
}

// Clips are made when first read: the length is right before that, and the samples are those
// an eager synthesis gives.
TEST(SoundBank, AClipIsSynthesisedOnFirstReadWithTheLengthKnownBefore) {
    const std::string text = "clip beep\ntone wave=square freq=440 dur=0.25 vol=0.5\n";
    SoundBank bank(text);
    const AudioClip& clip = bank.clip("beep");
    const std::vector<Recipe> recipes = parseRecipes(text);
    ASSERT_EQ(recipes.size(), 1u);
    const std::vector<int16_t> eager = synthesize(recipes[0], SoundBank::kSampleRate);
    // Must come before the first samples() call to test the early length. The tolerance is far
    // below one sample, so the length has to follow the rounded sample count and not just the
    // nominal 0.25 s.
    EXPECT_NEAR(clip.length(), static_cast<double>(eager.size()) / SoundBank::kSampleRate, 1e-9);
    const AudioClip copy = clip;  // copies share the one synthesis
    EXPECT_EQ(copy.samples(), eager);
    // Equal addresses, not just equal contents: the read through the copy above also filled the
    // original.
    EXPECT_EQ(&copy.samples(), &clip.samples());
}

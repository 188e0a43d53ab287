// Synthesis and recipe parsing.
#include "engine/audio/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace engine {

namespace {

// Turns recipe text into clips of 16-bit samples. parseRecipes() reads it line by line into
// recipes, each a list of tones, and writes a melody out as one tone per note using
// noteFrequency(). synthesize() then runs each tone through an oscillator, an optional low-pass
// filter and an envelope, adds them all into one float buffer and converts that at the end.
// synthesizedLength() fixes the buffer's size and can be called alone, so a clip's length is known
// before any sound is made.
constexpr double kTwoPi = 6.283185307179586;

// Loudness at `local` seconds into the tone: up to 1 over the attack, down to sustain over the
// decay, then level. With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 s is 1 - 0.5 *
// 0.05 / 0.1 = 0.75.
float envelope(const Tone& t, float local) {
    if (local < 0 || local >= t.duration) return 0;
    float level;
    if (t.attack > 0 && local < t.attack) {
        level = local / t.attack;
    } else if (t.decay > 0 && local < t.attack + t.decay) {
        level = 1 - (1 - t.sustain) * (local - t.attack) / t.decay;
    } else {
        level = t.sustain;
    }
    const float releaseStart = t.duration - t.release;
    // The release scales whatever level was reached, so a tone too short to finish its attack or
    // decay still fades to zero without a jump.
    if (t.release > 0 && local > releaseStart)
        level *= std::max(0.0f, (t.duration - local) / t.release);
    return level;
}

// One sample of the wave, from -1 to 1. `phase` counts whole cycles and only its fraction matters;
// noise ignores it and steps the caller's generator state instead.
float oscillator(Waveform w, double phase, float duty, uint32_t& noise) {
    const double p = phase - std::floor(phase);  // 0..1
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(p * kTwoPi));
        case Waveform::Square:
            return p < duty ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Runs from -1 at p = 0 up to 1 at p = 0.5 and back down.
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Waveform::Saw:
            return static_cast<float>(2 * p - 1);
        case Waveform::Noise:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2,
            // shifted to -1 to just under 1.
            return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
    return 0;
}

}  // namespace

size_t synthesizedLength(const Recipe& recipe, int sampleRate) {
    if (sampleRate <= 0) return 0;
    float end = 0;
    for (const Tone& t : recipe.tones) end = std::max(end, t.start + t.duration);
    // A stated length wins over the end of the last tone: it can cut tones off or leave silence
    // after them. Fractions round up, so 0.25 s at 22050 Hz is 5512.5 and gives 5513 samples.
    if (recipe.length > 0) end = recipe.length;
    return static_cast<size_t>(std::ceil(end * sampleRate));
}

std::vector<int16_t> synthesize(const Recipe& recipe, int sampleRate) {
    if (sampleRate <= 0) return {};
    const size_t n = synthesizedLength(recipe, sampleRate);
    std::vector<float> mix(n, 0.0f);
    // Seeded from the name alone, so making a clip again in the same run gives the same noise. The
    // state carries on from one tone to the next.
    uint32_t noise = static_cast<uint32_t>(std::hash<std::string>{}(recipe.name)) | 1u;

    for (const Tone& t : recipe.tones) {
        if (t.duration <= 0 || t.volume <= 0) continue;
        const size_t first = static_cast<size_t>(std::max(0.0f, t.start) * sampleRate);
        const size_t count = static_cast<size_t>(t.duration * sampleRate);
        const float endFreq = t.freqEnd > 0 ? t.freqEnd : t.freq;
        // Smoothing factor of a one-pole low-pass filter: each sample moves `filtered` this
        // fraction of the way to the new value. A cutoff of 1000 Hz at 22050 Hz gives about 0.25.
        const float alpha =
            t.cutoff > 0 ? 1.0f - std::exp(static_cast<float>(-kTwoPi) * t.cutoff / sampleRate)
                         : 1.0f;
        double phase = 0;
        float filtered = 0;
        for (size_t i = 0; i < count && first + i < n; ++i) {
            const float local = static_cast<float>(i) / sampleRate;
            const float u = local / t.duration;
            // Glides by equal ratios, as pitch is heard: from 200 to 800 Hz, the halfway point is
            // 400. It divides by t.freq, which must therefore not be zero.
            float f = t.freq * std::pow(endFreq / t.freq, u);
            if (t.vibratoHz > 0)
                f *=
                    1 + t.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * t.vibratoHz * local);
            // Adding up phase step by step keeps the wave unbroken while glide and vibrato change
            // the frequency.
            phase += f / sampleRate;
            float v = oscillator(t.wave, phase, t.duty, noise);
            filtered += alpha * (v - filtered);
            v = t.cutoff > 0 ? filtered : v;
            mix[first + i] += v * t.volume * envelope(t, local);
        }
    }

    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        float v = mix[i] * recipe.gain;
        // Soft knee above 0.8 so stacked notes round off instead of cracking.
        const float a = std::abs(v);
        // Both halves meet at 0.8 with the same slope, and the result levels off towards 1. A peak
        // of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95.
        if (a > 0.8f) v = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), v);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

// Counts semitones from A4 = 440 Hz, with octaves starting at C. C4 is 9 below, so 440 *
// 2^(-9/12), about 261.6 Hz. Returns 0 for anything that is not a note, which callers test for.
float noteFrequency(std::string_view note) {
    static const std::map<char, int> semis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                              {'G', -2}, {'A', 0},  {'B', 2}};
    if (note.size() < 2) return 0;
    auto it = semis.find(note[0]);
    if (it == semis.end()) return 0;
    int semi = it->second;
    size_t pos = 1;
    if (note[pos] == '#')
        semi += 1, ++pos;
    else if (note[pos] == 'b')
        semi -= 1, ++pos;
    int octave = 0;
    auto [p, ec] = std::from_chars(note.data() + pos, note.data() + note.size(), octave);
    // The whole rest of the text must be the octave, so "A4x" and a bare "A#" are both refused.
    if (ec != std::errc() || p != note.data() + note.size()) return 0;
    return 440.0f * std::pow(2.0f, (semi + (octave - 4) * 12) / 12.0f);
}

// A faulty line is reported with its number and reading goes on, so one mistake does not lose the
// rest of the bank. Tones and melodies belong to the latest clip above them. `errors` may be null.
std::vector<Recipe> parseRecipes(std::string_view text, std::vector<std::string>* errors) {
    std::vector<Recipe> out;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + what);
    };
    auto number = [](const std::string& s, float& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size();
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // '#' starts a comment at the line's start or after a space; "F#4" is a note.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        std::map<std::string, std::string> keys;
        std::vector<std::string> flags;
        std::string name, word;
        if (kind == "clip" && !(words >> name)) {
            fail("a clip needs a name");
            continue;
        }
        // Set instead of leaving at once, so that every bad key on the line is reported before the
        // line is dropped.
        bool bad = false;
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq == std::string::npos)
                flags.push_back(word);
            else
                keys[word.substr(0, eq)] = word.substr(eq + 1);
        }
        if (kind == "clip") {
            Recipe r;
            r.name = name;
            for (const std::string& f : flags) {
                if (f == "loop")
                    r.loop = true;
                else
                    fail("unknown clip flag '" + f + "'");
            }
            for (const auto& [k, v] : keys) {
                float* target = k == "gain" ? &r.gain : k == "length" ? &r.length : nullptr;
                if (!target)
                    fail("unknown clip key '" + k + "'");
                else if (!number(v, *target))
                    fail("bad number for '" + k + "': '" + v + "'");
            }
            // The clip is kept even if some of its keys were wrong, so the tones below it still
            // have their own clip to join.
            out.push_back(std::move(r));
            continue;
        }
        if (out.empty()) {
            fail("'" + kind + "' before any clip");
            continue;
        }
        if (kind != "tone" && kind != "melody") {
            fail("unknown line kind '" + kind + "'");
            continue;
        }
        Tone base;
        float beat = 0.25f, legato = 0.9f;
        std::string notes;
        for (const auto& [k, v] : keys) {
            float* target = nullptr;
            if (k == "wave") {
                static const std::map<std::string, Waveform> waves = {
                    {"sine", Waveform::Sine},
                    {"square", Waveform::Square},
                    {"triangle", Waveform::Triangle},
                    {"saw", Waveform::Saw},
                    {"noise", Waveform::Noise}};
                auto w = waves.find(v);
                if (w == waves.end())
                    fail("unknown wave '" + v + "'"), bad = true;
                else
                    base.wave = w->second;
                continue;
            }
            if (k == "notes") {
                notes = v;
                continue;
            }
            // Pointers to members let one number-parsing path fill every numeric field of Tone.
            static const std::map<std::string, float Tone::*> fields = {
                {"freq", &Tone::freq},          {"to", &Tone::freqEnd},
                {"at", &Tone::start},           {"dur", &Tone::duration},
                {"vol", &Tone::volume},         {"attack", &Tone::attack},
                {"decay", &Tone::decay},        {"sustain", &Tone::sustain},
                {"release", &Tone::release},    {"vibrato", &Tone::vibratoHz},
                {"depth", &Tone::vibratoDepth}, {"duty", &Tone::duty},
                {"cutoff", &Tone::cutoff}};
            if (auto f = fields.find(k); f != fields.end())
                target = &(base.*(f->second));
            else if (k == "beat" && kind == "melody")
                target = &beat;
            else if (k == "legato" && kind == "melody")
                target = &legato;
            if (!target) {
                fail("unknown key '" + k + "'");
                bad = true;
            } else if (!number(v, *target)) {
                fail("bad number for '" + k + "': '" + v + "'");
                bad = true;
            }
        }
        if (bad) continue;
        if (kind == "tone") {
            if (base.freq <= 0 && base.wave != Waveform::Noise) {
                fail("a tone needs freq > 0");
                continue;
            }
            // Noise has no pitch, but synthesize() divides by the frequency, so it needs some
            // value above zero.
            if (base.freq <= 0) base.freq = 1;
            out.back().tones.push_back(base);
            continue;
        }
        // A melody: note:beats items, R for a rest.
        float at = base.start;
        std::istringstream items(notes);
        std::string item;
        while (std::getline(items, item, ',')) {
            const size_t colon = item.find(':');
            float beats = 1;
            const std::string noteName = item.substr(0, colon);
            if (colon != std::string::npos && !number(item.substr(colon + 1), beats)) {
                fail("bad beat count in '" + item + "'");
                break;
            }
            // With a beat of 0.25 s and legato 0.9, "C4:2" takes up 0.5 s and sounds for 0.45 s,
            // which leaves a small gap before the next note.
            const float len = beats * beat;
            if (noteName != "R") {
                const float f = noteFrequency(noteName);
                if (f <= 0) {
                    fail("unknown note '" + noteName + "'");
                    // Notes already added stay in the clip; only the rest of the melody is lost.
                    break;
                }
                Tone t = base;
                t.freq = f;
                // Zero makes synthesize() hold the note's own pitch, so a `to` key on a melody has
                // no effect.
                t.freqEnd = 0;
                t.start = at;
                t.duration = len * legato;
                out.back().tones.push_back(t);
            }
            // Rests advance the time too, and by the full length rather than the legato part, so
            // the rhythm holds.
            at += len;
        }
    }
    return out;
}

}  // namespace engine

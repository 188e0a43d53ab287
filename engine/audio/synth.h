// The sound synthesizer: short recipes of tones (waveform, pitch sweep, envelope, noise) turned
// into 16-bit PCM, so the app ships no audio files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    Waveform wave = Waveform::Sine;
    float freq = 440;   // Hz at the start
    float freqEnd = 0;  // Hz at the end (exponential sweep); 0: no sweep
    float start = 0;    // seconds from the clip's start
    float duration = 0.1f;
    float volume = 0.5f;  // peak amplitude, 0..1
    // Envelope: rise, fall to the sustain level, hold, and a release that ends with the tone.
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.02f;
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
    float duty = 0.5f;                      // square waves
    float cutoff = 0;                       // one-pole low-pass in Hz (noise mostly); 0: none
};

struct Recipe {
    std::string name;
    std::vector<Tone> tones;
    float gain = 1;
    float length = 0;   // seconds; 0: until the last tone ends (a loop sets it to its bar length)
    bool loop = false;  // meant to be played looping (the background tune)
};

// Mono samples at `sampleRate`. The result is deterministic (noise comes from a generator
// seeded by the recipe's name) and never clips: peaks above full scale are limited softly.
std::vector<int16_t> synthesize(const Recipe& recipe, int sampleRate);
// How many samples synthesize() makes for `recipe`, without making them.
size_t synthesizedLength(const Recipe& recipe, int sampleRate);

// Parses recipe text. Lines:
//   clip NAME [loop] [gain=G] [length=S]
//   tone wave=sine freq=880 to=660 at=0 dur=0.1 vol=0.5 attack= decay= sustain= release=
//        vibrato=Hz depth= duty= cutoff=
//   melody wave=triangle at=0 beat=0.25 vol=0.3 legato=0.9 notes=C5:1,E5:1,R:1,G5:2 (+ envelope
//   keys)
// '#' starts a comment. Mistakes are described in `errors` (with line numbers) and skipped.
std::vector<Recipe> parseRecipes(std::string_view text, std::vector<std::string>* errors = nullptr);

// Frequency of a note name such as "A4", "C#5" or "Bb3"; 0 when it is not one.
float noteFrequency(std::string_view note);

}  // namespace engine

// WAV files of 16-bit PCM: reading the spoken language names made at build time, and writing
// clips (the SDL backend hands SDL_mixer an in-memory WAV so it converts to the device format).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PcmSound {
    int sampleRate = 0;
    std::vector<int16_t> samples;  // mono; stereo files are mixed down
};

// Past any sample rate a sound card plays (8 times 48 kHz).
inline constexpr int kMaxWavSampleRate = 384000;

// nullopt (and the reason in `error`) for anything but PCM 8- or 16-bit WAV data at a sample
// rate from 1 to kMaxWavSampleRate.
std::optional<PcmSound> decodeWav(std::string_view bytes, std::string* error = nullptr);
// Empty for a sample rate outside 1 to kMaxWavSampleRate (or more samples than a WAV holds).
std::string encodeWav(const std::vector<int16_t>& mono, int sampleRate);

}  // namespace engine

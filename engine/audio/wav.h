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

// nullopt (and the reason in `error`) for anything but PCM 8- or 16-bit WAV data.
std::optional<PcmSound> decodeWav(std::string_view bytes, std::string* error = nullptr);
std::string encodeWav(const std::vector<int16_t>& mono, int sampleRate);

}  // namespace engine

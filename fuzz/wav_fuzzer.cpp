// WAV reading (the spoken language names) and writing (every clip handed to the mixer): any
// bytes decode to samples or a reason, and what decodes survives a write and a read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto sound =
        engine::decodeWav(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!sound) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string again = engine::encodeWav(sound->samples, sound->sampleRate);
    const auto back = engine::decodeWav(again);
    if (!back || back->samples != sound->samples || back->sampleRate != sound->sampleRate)
        std::abort();
    return 0;
}

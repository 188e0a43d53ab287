// PNG decoding of the pictures folder: any bytes end as a picture within the size bound or as
// nothing, quickly.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/sdl_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A header asking for more than a million pixels only makes the decoder allocate and clear
    // that much before the data runs out; the bound itself is checked before any allocation.
    // Skipped, so the fuzzer's memory stays small.
    if (size >= 24) {
        auto be32 = [&](size_t at) {
            return static_cast<uint64_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 |
                   data[at + 3];
        };
        if (be32(16) * be32(20) > (1u << 20) && be32(16) <= 4096 && be32(20) <= 4096) return 0;
    }
    const auto img =
        platform::sdl::decodePng(std::string_view(reinterpret_cast<const char*>(data), size));
    if (img && (img->width() < 1 || img->height() < 1 || img->width() > 4096 ||
                img->height() > 4096))
        std::abort();
    return 0;
}

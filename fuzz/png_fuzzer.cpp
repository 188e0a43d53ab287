// PNG decoding of the pictures folder: any bytes end as a picture within the size bound or as
// nothing, quickly.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/sdl_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto img =
        platform::sdl::decodePng(std::string_view(reinterpret_cast<const char*>(data), size));
    if (img && (img->width() < 1 || img->height() < 1 || img->width() > 4096 ||
                img->height() > 4096))
        std::abort();
    return 0;
}

// SVG art through the size check and SDL_image's rasteriser: any text ends as a picture of the
// asked size or as nothing, and nothing leaks (the rasteriser leaks on pictures without a size,
// which the check must keep from it).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <SDL.h>

#include "platform/sdl/sdl_images.h"

// SDL keeps one error buffer per thread, made the first time it sets an error and never freed:
// made here, it is not taken for a leak of the first input that fails.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetError("ready");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small rasters: the fuzzer is after the parse, not the fill.
    const auto img =
        platform::sdl::decodeSvg(std::string_view(reinterpret_cast<const char*>(data), size), 24, 16);
    // The rasteriser keeps the aspect and rounds up, by a pixel at most.
    if (img && (img->width() > 25 || img->height() > 17)) std::abort();
    return 0;
}

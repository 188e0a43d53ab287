// SDL2_image decoding into engine images.
#include "platform/sdl/sdl_images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/core/log.h"

namespace platform::sdl {

namespace {

std::optional<engine::Image> toImage(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    engine::Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            img.data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG);
}
SdlImageCodec::~SdlImageCodec() = default;  // IMG_Quit would break other users of SDL2_image

std::optional<engine::Image> SdlImageCodec::loadImage(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) engine::Log::warning("images: cannot load ", file.string(), ": ", IMG_GetError());
    return toImage(s);
}

std::optional<engine::Image> SdlImageCodec::loadSvg(const std::filesystem::path& file, int width,
                                                    int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        engine::Log::warning("images: cannot open ", file.string(), ": ", SDL_GetError());
        return std::nullopt;
    }
    // Rasterising at the final size keeps edges crisp; scaling a small raster up would not.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!s) engine::Log::warning("images: cannot rasterise ", file.string(), ": ", IMG_GetError());
    return toImage(s);
}

void installImageCodec() {
    engine::TextureLibrary::global().setCodec(std::make_shared<SdlImageCodec>());
}

}  // namespace platform::sdl

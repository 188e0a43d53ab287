// SDL2_image decoding into engine images.
#include "platform/sdl/sdl_images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

#include "engine/core/files.h"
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

bool regularFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return true;
    // SDL would read a folder as a file of absurd length and try to allocate all of it.
    engine::Log::warning("images: ", file.string(), " is not a regular file");
    return false;
}

// The number an attribute of the tag starts with (0 when it is missing or not a number).
double attribute(std::string_view tag, std::string_view name, int index = 0) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        at += name.size();
        size_t i = at;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!starts || i >= tag.size() || tag[i] != '=') continue;
        const size_t open = tag.find_first_of("\"'", i);
        if (open == std::string_view::npos) return 0;
        std::string value(tag.substr(open + 1, tag.find(tag[open], open + 1) - open - 1));
        for (char& c : value)
            if (c == ',') c = ' ';
        std::istringstream in(value);
        double v = 0;
        for (int k = 0; k <= index; ++k)
            if (!(in >> v)) return 0;
        return v;
    }
    return 0;
}

// Whether the text has a complete <svg> start tag that gives the picture a size. SDL_image's
// SVG reader leaks its parse when the picture comes out with no size (garbage, a torn file),
// and frees nothing we could reach; such a file never goes to it.
bool svgHasSize(std::string_view text) {
    const size_t start = text.find("<svg");
    if (start == std::string_view::npos) return false;
    const size_t end = text.find('>', start);
    if (end == std::string_view::npos) return false;
    const std::string_view tag = text.substr(start, end - start);
    if (attribute(tag, "viewBox", 2) > 0 && attribute(tag, "viewBox", 3) > 0) return true;
    return attribute(tag, "width") > 0 && attribute(tag, "height") > 0;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG);
}
SdlImageCodec::~SdlImageCodec() = default;  // IMG_Quit would break other users of SDL2_image

std::optional<engine::Image> SdlImageCodec::loadImage(const std::filesystem::path& file) {
    if (!regularFile(file)) return std::nullopt;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) engine::Log::warning("images: cannot load ", file.string(), ": ", IMG_GetError());
    return toImage(s);
}

std::optional<engine::Image> SdlImageCodec::loadSvg(const std::filesystem::path& file, int width,
                                                    int height) {
    std::string why;
    const std::optional<std::string> text = engine::readTextFile(file, &why);
    if (!text) {
        engine::Log::warning("images: cannot read ", file.string(), " (", why, ")");
        return std::nullopt;
    }
    if (text->size() > (1u << 30) || !svgHasSize(*text)) {
        engine::Log::warning("images: ", file.string(), " is not an SVG picture with a size");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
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

// PNG writing with libpng at the fastest setting that still compresses: zlib level 1 and no
// row filter. A 1280 x 720 frame takes about a fifth of the time of the default settings (level
// 6, adaptive filters) for a file about a fifth larger; the pixels are the same.
#include "platform/sdl/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef MINDORA_HAVE_LIBPNG
#include <png.h>
#else
#include <SDL_image.h>
#endif

namespace platform::sdl {

#ifdef MINDORA_HAVE_LIBPNG

namespace {

void onPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// The parts of a write that setjmp must not see change (they live outside its frame).
struct PngWrite {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

bool writeRows(PngWrite& w, const uint8_t* pixels, int width, int height, int pitch) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(w.png, 1);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y)
        png_write_row(w.png, const_cast<png_bytep>(pixels + static_cast<ptrdiff_t>(y) * pitch));
    png_write_end(w.png, w.info);
    return true;
}

}  // namespace

bool writeRgbaPng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
                  std::string& error) {
    PngWrite w;
    w.file = std::fopen(path.c_str(), "wb");
    if (!w.file) {
        error = std::strerror(errno);
        return false;
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (w.png) w.info = png_create_info_struct(w.png);
    if (!w.png || !w.info) {
        error = "out of memory";
        return false;
    }
    if (!writeRows(w, pixels, width, height, pitch)) return false;
    std::FILE* f = w.file;
    w.file = nullptr;
    if (std::fclose(f) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

#else

// Without libpng, SDL_image's encoder (its default settings).
bool writeRgbaPng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
                  std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height,
                                                        32, pitch, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

#endif

}  // namespace platform::sdl

// Image decoding with SDL2_image: the PNG pictures drawn at build time and SVG art rasterised at
// the size asked for, handed to the engine as RGBA8 images.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/texture_library.h"

namespace platform::sdl {

class SdlImageCodec final : public engine::ImageCodec {
  public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    std::optional<engine::Image> loadImage(const std::filesystem::path& file) override;
    std::optional<engine::Image> loadSvg(const std::filesystem::path& file, int width,
                                         int height) override;
    // SDL_image's and SDL's versions as linked: they make the rasters.
    std::string version() const override;
    // Each SVG is read and rasterised on its own (nanosvg keeps no shared state).
    bool threadSafe() const override { return true; }
};

// The decoders behind the codec, on bytes in memory: a PNG with libpng's checks, an SVG
// rasterised to fit width x height. Nothing for bytes that are not a whole picture of that type
// or a picture past 4096 pixels a side (the largest screen).
std::optional<engine::Image> decodePng(std::string_view bytes);
std::optional<engine::Image> decodeSvg(std::string_view text, int width, int height);

// Makes SDL2_image the decoder of the global texture library. Works without a window (the
// headless screenshot path uses it too).
void installImageCodec();

}  // namespace platform::sdl

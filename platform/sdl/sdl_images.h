// Image decoding with SDL2_image: the PNG pictures drawn at build time and SVG art rasterised at
// the size asked for, handed to the engine as RGBA8 images.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/assets/texture_library.h"

namespace platform::sdl {

class SdlImageCodec final : public engine::ImageCodec {
  public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    std::optional<engine::Image> loadImage(const std::filesystem::path& file) override;
    std::optional<engine::Image> loadSvg(const std::filesystem::path& file, int width,
                                         int height) override;
};

// Makes SDL2_image the decoder of the global texture library. Works without a window (the
// headless screenshot path uses it too).
void installImageCodec();

}  // namespace platform::sdl

// Drawing without a window: the platform registers a maker of renderers that draw into memory.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/render/renderer.h"

namespace engine {

// A renderer into an image in memory that can be written as a PNG file.
class OffscreenRenderer : public Renderer {
  public:
    virtual bool savePng(const std::filesystem::path& file) = 0;
};

using OffscreenRendererFactory =
    std::function<std::unique_ptr<OffscreenRenderer>(int width, int height)>;

// The engine has no drawing of its own; the platform installs this (the SDL platform's
// installOffscreenRendering()), and headless screenshots use it.
void setOffscreenRendererFactory(OffscreenRendererFactory factory);
// nullptr when no platform installed a factory or it failed.
std::unique_ptr<OffscreenRenderer> makeOffscreenRenderer(int width, int height);

}  // namespace engine

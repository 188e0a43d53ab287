// The screen the world is drawn on: its size, the renderer and text measurer, and the draw step.
#pragma once

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws the world's sprites and texts through the main camera, then every canvas over them.
// Without a renderer (headless runs) nothing is drawn, but the size still drives layout.
class Display : public EngineSystem {
  public:
    static constexpr Vec2 kDefaultSize{1280, 720};

    // The drawing surface in pixels: the renderer's when there is one.
    Vec2 size() const;
    void setSize(Vec2 pixels) { size_ = pixels; }
    Renderer* renderer() const { return renderer_; }
    // Not owned; nullptr stops drawing.
    void setRenderer(Renderer* r) { renderer_ = r; }
    // Text sizes for layout: the installed measurer, else the renderer's, else an
    // approximation that needs no font.
    TextMeasurer& textMeasurer() const;
    void setTextMeasurer(TextMeasurer* m) { measurer_ = m; }

    void draw(World& world) override;
    // Lays out and draws one frame now with `renderer` (a screenshot), whatever is installed.
    void drawWith(World& world, Renderer& renderer);

    // The display of the world, or nullptr.
    static Display* of(const World& world) { return world.system<Display>(); }
    // The text measurer of the world's display, or the approximate one.
    static TextMeasurer& measurerOf(const World& world);

  private:
    Vec2 size_ = kDefaultSize;
    Renderer* renderer_ = nullptr;
    TextMeasurer* measurer_ = nullptr;
};

}  // namespace engine

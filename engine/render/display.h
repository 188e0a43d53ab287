// The screen the world is drawn on: its size, the renderer and text measurer, and the draw step.
#pragma once

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine {

// The screen: each frame it has the world's draw layers (the systems that are DrawLayers:
// world space, then the canvases over it) fill one draw list, and hands the list to the
// renderer. Without a renderer (headless runs) nothing is drawn, but the size still drives
// layout.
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
    // The last frame's list (filled by draw() or drawWith()).
    const DrawList& lastFrame() const { return previous_; }

    // The display of the world, or nullptr.
    static Display* of(const World& world) { return world.system<Display>(); }
    // The text measurer of the world's display, or the approximate one.
    static TextMeasurer& measurerOf(const World& world);

  private:
    void replay(Renderer& renderer);

    Vec2 size_ = kDefaultSize;
    Renderer* renderer_ = nullptr;
    TextMeasurer* measurer_ = nullptr;
    DrawList list_;  // the frame being drawn
    // The frame before, and where a renderer kept a copy of its output in it: a frame whose
    // commands begin with the same ones starts from that copy.
    DrawList previous_;
    uint64_t keptKey_ = 0;  // 0: none
    size_t keptAt_ = 0;
    // Who drew `previous_`, at what size (for renderers that show the last frame).
    const Renderer* drewPrevious_ = nullptr;
    Vec2 previousSize_;
};

}  // namespace engine

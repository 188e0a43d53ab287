// The drawing interface the platform implements: coloured, textured triangles and lines of text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

struct Texture;

// One corner of a triangle: screen pixels (y up, origin bottom-left), texture coordinates
// (0..1, v up: (0, 0) is the texture's lower-left corner) and a colour that multiplies the
// texture (straight alpha).
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// Sizes of text, used by layout. Sizes are in the same units as `size` (the font's pixel
// height); nothing here needs a window, so text labels size themselves headlessly.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Width and height of one line of UTF-8 text.
    virtual Vec2 measure(std::string_view utf8, std::string_view font, float size) = 0;
    // Distance between the baselines of two lines.
    virtual float lineHeight(std::string_view font, float size) = 0;
};

// A measurer that needs no font: every character is 0.55 em wide and a line is 1.25 em
// high. Tests and runs without a platform use it, so layout stays deterministic there.
class ApproximateTextMeasurer final : public TextMeasurer {
  public:
    Vec2 measure(std::string_view utf8, std::string_view font, float size) override;
    float lineHeight(std::string_view font, float size) override;
};

// Counts code points of UTF-8 text (malformed bytes count one each).
size_t utf8Length(std::string_view s);

// A frame of drawing. Everything is drawn in call order, later over earlier, blended with
// straight alpha. Drawing reads scene state and never changes it.
class Renderer {
  public:
    virtual ~Renderer() = default;
    // The drawing surface in pixels.
    virtual Vec2 outputSize() const = 0;
    virtual void beginFrame(Color clear) = 0;
    virtual void endFrame() = 0;
    // Triangles, three indices each; `texture` nullptr draws the vertex colours alone.
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // One line of text rendered at `pixelSize` and mapped onto `box` (lower-left,
    // lower-right, upper-right, upper-left in screen pixels), so it turns and scales with it.
    virtual void drawTextLine(std::string_view utf8, std::string_view font, int pixelSize,
                              Color color, const std::array<Vec2, 4>& box) = 0;
    // The measurer whose sizes match what drawTextLine() draws.
    virtual TextMeasurer& textMeasurer() = 0;

    // What identifies the pixels of `t` now (they change, it changes); 0 when it cannot tell.
    virtual uint64_t textureStamp(const Texture& t) const {
        (void)t;
        return 0;
    }
    // A renderer that draws into memory may keep a copy of its output part-way through a frame,
    // labelled `key` (keepFrame), and begin a later frame from that copy instead of the clear
    // (beginFromKept). Both are false when the renderer cannot, or holds no copy under `key`.
    virtual bool keepFrame(uint64_t key) {
        (void)key;
        return false;
    }
    virtual bool beginFromKept(uint64_t key) {
        (void)key;
        return false;
    }
    // Whether a frame that is not drawn at all leaves the last one on show, as a web page's
    // canvas does: the display then skips a frame that would draw exactly the last one.
    virtual bool showsLastFrame() const { return false; }
};

}  // namespace engine

// Text labels: UTF-8 text in a font, size, colour and alignment, optionally sized to the text.
#include "engine/ui/text_label.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/render/world_frame.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Breaks text into lines, measures them to size the rectangle, and draws them. Sizing and drawing
// both go through lines(), which holds a single cached layout and redoes it when the text, font,
// size, width limit or measurer differs. The returned reference is to that cache, so a later call
// with other inputs replaces its contents.
const TextBlock& TextLabel::lines(TextMeasurer& m, float maxWidth) const {
    Cache& c = cache_;
    if (!c.valid || c.measurer != &m || c.fontSize != fontSize || c.maxWidth != maxWidth ||
        c.text != text || c.font != font) {
        c.block = layoutText(text, font, static_cast<float>(fontSize), maxWidth, m);
        c.measurer = &m;
        c.fontSize = fontSize;
        c.maxWidth = maxWidth;
        c.text = text;
        c.font = font;
        c.valid = true;
    }
    return c.block;
}

Vec2 TextLabel::preferredSize() const {
    return preferredSize(Display::measurerOf(world()));
}

Vec2 TextLabel::preferredSize(TextMeasurer& m) const {
    const UiRect* r = object().rect();
    // A label that takes its width from its text cannot also wrap at that width, so it is measured
    // with 0, as unwrapped text is.
    const float maxWidth = (wrap && !sizeToWidth && r) ? r->width() : 0;
    return lines(m, maxWidth).size();
}

void TextLabel::fitToText() {
    fitToText(Display::measurerOf(world()));
}

void TextLabel::fitToText(TextMeasurer& m) {
    const UiRect* r = object().rect();
    const UiRect* p = r ? r->parentRect() : nullptr;
    // Without a parent the size is zero, which only matters for anchors that stretch.
    fitToText(m, p ? p->size() : Vec2{});
}

void TextLabel::fitToText(TextMeasurer& m, Vec2 parentSize) {
    UiRect* r = object().rect();
    if (!r || (!sizeToWidth && !sizeToHeight)) return;
    // What r->size() gives, without walking up to the canvas again.
    const Vec2 size = layout::rectSize(parentSize, r->anchorMin, r->anchorMax, r->sizeDelta);
    const Vec2 want = lines(m, (wrap && !sizeToWidth) ? size.x : 0).size();
    Vec2 s = size;
    if (sizeToWidth) s.x = want.x;
    if (sizeToHeight) s.y = want.y;
    // sizeDelta leaves out the anchors' span, so the change is added, not assigned. In a parent
    // 400 wide with anchors 0 and 1, a delta of -100 means 300; wanting 350 makes it -50.
    r->sizeDelta += s - size;  // as setSize(s)
}

void TextLabel::draw(UiDrawContext& ctx) const {
    const UiRect* rect = object().rect();
    if (!rect || text.empty()) return;
    const Rect box = rect->rect();
    // Follows the same width rule as fitToText(), so the layout made there can be reused.
    const TextBlock& block = lines(ctx.measurer, wrap && !sizeToWidth ? box.width : 0);
    const WorldFrame t = worldFrame(transform());
    // Rendered at the size a line has on screen: the length of the frame's y axis.
    const float scaleY = (t.linear * Vec3(0, 1, 0)).xy().length();
    // A font size of 32 at a scale of 1.5 is rendered at 48 pixels.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * scaleY));
    if (pixelSize < 1) return;
    const Color c = drawColor(ctx);
    if (c.a <= 0) return;
    const std::vector<Vec2> at = placeLines(block, box, alignment);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        // Blank lines draw nothing but keep their entry in the positions, so the lines after them
        // stay in place.
        if (line.text.empty()) continue;
        // The quad hangs from the top of the line's slot and is as tall as the line itself, which
        // may differ from the block's line height.
        const float top = at[i].y + block.lineHeight;
        const float x0 = at[i].x, x1 = at[i].x + line.width, y0 = top - line.height;
        ctx.renderer.drawTextLine(line.text, font, pixelSize, c,
                                  {t.apply(Vec2{x0, y0}), t.apply(Vec2{x1, y0}),
                                   t.apply(Vec2{x1, top}), t.apply(Vec2{x0, top})});
    }
}

void TextLabel::describeFields(Description& out) const {
    out.add("text", text);
    out.add("color", color_);
}

}  // namespace engine

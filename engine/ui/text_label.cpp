// Text labels: UTF-8 text in a font, size, colour and alignment, optionally sized to the text.
#include "engine/ui/text_label.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/ui/ui_rect.h"

namespace engine {

const TextBlock& TextLabel::lines(TextMeasurer& m, float maxWidth) const {
    std::string key = font;
    key += '\x1f';
    key += std::to_string(fontSize);
    key += '\x1f';
    key += std::to_string(maxWidth);
    key += '\x1f';
    key += std::to_string(reinterpret_cast<uintptr_t>(&m));
    key += '\x1f';
    key += text;
    if (key != cacheKey_) {
        cache_ = layoutText(text, font, static_cast<float>(fontSize), maxWidth, m);
        cacheKey_ = std::move(key);
    }
    return cache_;
}

Vec2 TextLabel::preferredSize() const {
    TextMeasurer& m = Display::measurerOf(world());
    const UiRect* r = object().rect();
    const float maxWidth = (wrap && !sizeToWidth && r) ? r->width() : 0;
    return lines(m, maxWidth).size();
}

void TextLabel::fitToText() {
    UiRect* r = object().rect();
    if (!r || (!sizeToWidth && !sizeToHeight)) return;
    const Vec2 want = preferredSize();
    Vec2 s = r->size();
    if (sizeToWidth) s.x = want.x;
    if (sizeToHeight) s.y = want.y;
    r->setSize(s);
}

void TextLabel::draw(UiDrawContext& ctx) const {
    const UiRect* rect = object().rect();
    if (!rect || text.empty()) return;
    const Rect box = rect->rect();
    const TextBlock& block = lines(ctx.measurer, wrap && !sizeToWidth ? box.width : 0);
    const Transform& t = transform();
    const int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(fontSize) * std::fabs(t.lossyScale().y)));
    if (pixelSize < 1) return;
    const Color c = drawColor(ctx);
    if (c.a <= 0) return;
    const std::vector<Vec2> at = placeLines(block, box, alignment);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        if (line.text.empty()) continue;
        const float top = at[i].y + block.lineHeight;
        const float x0 = at[i].x, x1 = at[i].x + line.width, y0 = top - line.height;
        ctx.renderer.drawTextLine(
            line.text, font, pixelSize, c,
            {t.transformPoint(Vec3(x0, y0)).xy(), t.transformPoint(Vec3(x1, y0)).xy(),
             t.transformPoint(Vec3(x1, top)).xy(), t.transformPoint(Vec3(x0, top)).xy()});
    }
}

void TextLabel::describeFields(Description& out) const {
    out.add("text", text);
    out.add("color", color_);
}

}  // namespace engine

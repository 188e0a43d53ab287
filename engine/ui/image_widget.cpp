// Picture widgets: ImageWidget (sprite, slicing, fill amount) and RawImageWidget (texture, uv).
#include "engine/ui/image_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
// Builds picture meshes in the rectangle's own space and passes them to submit(), which moves them
// into the world and sends them to the renderer. Both draw() methods stop early when there is no
// rectangle or the tinted alpha is zero, and otherwise refill the context's scratch mesh from
// empty. A texture without image data is handed on as null, so the widget is drawn as if it had
// none.
const Texture* drawable(const Texture* t) {
    return t && !t->image.empty() ? t : nullptr;
}
}  // namespace

void ImageWidget::setFillAmount(float amount) {
    // std::clamp gives a NaN back unchanged, because both of its comparisons are false, so a NaN
    // is caught first.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void ImageWidget::draw(UiDrawContext& ctx) const {
    const UiRect* rect = object().rect();
    if (!rect) return;
    const Rect r = rect->rect();
    const Color c = drawColor(ctx);
    if (c.a <= 0) return;  // an invisible hit area
    const Texture* tex = drawable(sprite);
    const Rect uv{0, 0, 1, 1};
    // submit() draws whatever the scratch mesh holds, so shapes left from an earlier draw would
    // appear again here.
    ctx.scratch.clear();
    switch (type) {
        case ImageType::Simple:
            mesh::addRect(ctx.scratch, r, uv, c);
            break;
        case ImageType::Sliced:
            if (tex && !tex->slice.empty()) {
                const NineSlice& s = tex->slice;
                // A zero or negative multiplier counts as 1, which keeps the divisions below
                // finite.
                const float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
                const float w = static_cast<float>(tex->width());
                const float h = static_cast<float>(tex->height());
                // The same borders in two measures: canvas units for the corners' size, fractions
                // of the texture for their uv. A 20 pixel border on a texture 100 wide, with a
                // multiplier of 2, is 10 units and 0.2 in u.
                const Borders units{s.left / k, s.bottom / k, s.right / k, s.top / k};
                const Borders uvs{s.left / w, s.bottom / h, s.right / w, s.top / h};
                mesh::addSliced(ctx.scratch, r, uv, units, uvs, fillCenter, c);
            } else {
                mesh::addRect(ctx.scratch, r, uv, c);
            }
            break;
        case ImageType::Filled:
            mesh::addFilled(ctx.scratch, r, uv, fillMethod, fillOrigin, fillAmount_, fillClockwise,
                            c);
            break;
    }
    submit(ctx, tex);
}

void ImageWidget::describeFields(Description& out) const {
    out.add("sprite", sprite ? sprite->name : std::string());
    out.add("fillAmount", fillAmount_);
    out.add("color", color_);
}

void RawImageWidget::draw(UiDrawContext& ctx) const {
    const UiRect* rect = object().rect();
    const Color c = drawColor(ctx);
    if (!rect || c.a <= 0) return;
    ctx.scratch.clear();
    mesh::addRect(ctx.scratch, rect->rect(), uvRect, c);
    submit(ctx, drawable(texture));
}

void RawImageWidget::describeFields(Description& out) const {
    out.add("texture", texture ? texture->name : std::string());
    out.add("color", color_);
}

}  // namespace engine

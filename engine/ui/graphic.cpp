// The base of every drawn UI widget: a colour, the raycast-target flag and drawing in its rect.
#include "engine/ui/graphic.h"

#include "engine/assets/texture_library.h"
#include "engine/core/scene_object.h"
#include "engine/render/world_frame.h"

namespace engine {

Color Graphic::drawColor(const UiDrawContext& ctx) const {
    return {color_.r * ctx.tint.r, color_.g * ctx.tint.g, color_.b * ctx.tint.b,
            color_.a * ctx.tint.a * ctx.alpha};
}

void Graphic::submit(UiDrawContext& ctx, const Texture* texture) const {
    if (ctx.scratch.empty()) return;
    const WorldFrame f = worldFrame(transform());
    mesh::transformPositions(ctx.scratch, 0, [&](Vec2 p) { return f.apply(p); });
    if (texture) texture->ready();  // art made on first draw
    ctx.renderer.drawTriangles(texture, ctx.scratch.vertices, ctx.scratch.indices);
}

}  // namespace engine

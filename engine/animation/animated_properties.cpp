// Property access for animations: UI rectangles, widget and sprite colours, transparency groups.
#include "engine/animation/animated_properties.h"

#include "engine/ui/graphic.h"
#include "engine/ui/transparency_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/world2d/world_graphics.h"

namespace engine::animated {

// Gives animations one way to read and write position, colour and alpha, whatever the object is
// made of. The choice follows what the object carries: a UI rectangle before the transform, a UI
// graphic before a world graphic, a transparency group before colours. Colour reads look at one
// graphic, while colour writes go to all of them.
Vec2 position(const SceneObject& o) {
    if (const UiRect* r = o.rect()) return r->anchoredPosition();
    return o.transform().localPosition.xy();
}

void setPosition(SceneObject& o, Vec2 p) {
    if (UiRect* r = o.rect()) {
        r->setAnchoredPosition(p);
        return;
    }
    // z is left alone, since PositionZ tracks animate it separately.
    Vec3& lp = o.transform().localPosition;
    lp.x = p.x;
    lp.y = p.y;
}

Color colour(const SceneObject& o) {
    if (const Graphic* g = o.getComponent<Graphic>()) return g->color();
    if (const WorldGraphic* g = o.getComponent<WorldGraphic>()) return g->color();
    return Color::white();
}

void setColour(SceneObject& o, Color c) {
    // Every graphic of the object takes the colour (an image and its label fade together).
    for (Graphic* g : o.getComponents<Graphic>()) g->setColor(c);
    // The alpha of c is written too, unlike in setColourChannel(), which leaves alpha as it was.
    for (WorldGraphic* g : o.getComponents<WorldGraphic>()) g->setColor(c);
}

namespace {
// Works on its own copy of c; a channel other than 0 or 1 means blue.
Color withChannel(Color c, int channel, float v) {
    (channel == 0 ? c.r : channel == 1 ? c.g : c.b) = v;
    return c;
}
}  // namespace

void setColourChannel(SceneObject& o, int channel, float v) {
    for (Graphic* g : o.getComponents<Graphic>()) g->setColor(withChannel(g->color(), channel, v));
    for (WorldGraphic* g : o.getComponents<WorldGraphic>())
        g->setColor(withChannel(g->color(), channel, v));
}

float alpha(const SceneObject& o) {
    if (const TransparencyGroup* g = o.getComponent<TransparencyGroup>()) return g->alpha;
    return colour(o).a;
}

void setAlpha(SceneObject& o, float a) {
    if (TransparencyGroup* g = o.getComponent<TransparencyGroup>()) {
        // The graphics keep their own alpha here, and alpha() reads the group first, so it returns
        // the value just set.
        g->alpha = a;
        return;
    }
    for (Graphic* g : o.getComponents<Graphic>()) g->setColor(g->color().withAlpha(a));
    for (WorldGraphic* g : o.getComponents<WorldGraphic>()) g->setColor(g->color().withAlpha(a));
}

}  // namespace engine::animated

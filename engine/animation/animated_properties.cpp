// Property access for animations.
#include "engine/animation/animated_properties.h"

namespace engine::animated {

Vec2 position(const SceneObject& o) {
    return o.transform().localPosition.xy();
}

void setPosition(SceneObject& o, Vec2 p) {
    Vec3& lp = o.transform().localPosition;
    lp.x = p.x;
    lp.y = p.y;
}

Color colour(const SceneObject&) {
    return Color::white();
}

void setColour(SceneObject&, Color) {}

float alpha(const SceneObject& o) {
    return colour(o).a;
}

void setAlpha(SceneObject& o, float a) {
    setColour(o, colour(o).withAlpha(a));
}

}  // namespace engine::animated

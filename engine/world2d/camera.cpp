// The orthographic camera of world space: what part of the world the screen shows.
#include "engine/world2d/camera.h"

#include "engine/core/scene_object.h"
#include "engine/render/display.h"

namespace engine {

// Converts between screen pixels and world units for an orthographic view centred on the
// transform's position. The scales come from orthographicSize, which is half the visible height,
// and from the aspect. The screen size is read from the world's Display on each call, or is a
// default without one.
Vec2 Camera::screenSize() const {
    const Display* d = Display::of(world());
    return d ? d->size() : Display::kDefaultSize;
}

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const Vec2 s = screenSize();
    return s.y > 0 ? s.x / s.y : 1;
}

float Camera::pixelsPerUnit() const {
    // Keeps the divisor above zero; 1080 pixels at size 5 give 108 per unit.
    const float size = orthographicSize > 0 ? orthographicSize : 1e-6f;
    return screenSize().y / (2 * size);
}

CameraView Camera::view() const {
    const Vec2 s = screenSize();
    const float size = orthographicSize > 0 ? orthographicSize : 1e-6f;
    // An aspect set apart from the screen's scales x and y differently: 1000 x 1000 pixels, size
    // 5, aspect 2 give 50 across, 100 up.
    const float wx = 2 * size * aspect();
    const Vec3 c = transform().position();
    return {s, c.xy(), {wx > 0 ? s.x / wx : 0, s.y / (2 * size)}};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Vec2 s = screenSize();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    // The visible width comes from the aspect, which may differ from the screen's.
    const float sx = s.x > 0 ? (2 * orthographicSize * aspect()) / s.x : 0;
    return {c.x + (screen.x - s.x / 2) * sx, c.y + (screen.y - s.y / 2) / ppu, screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec2 p = view().toScreen(world);
    return {p.x, p.y, world.z - transform().position().z};
}

float Camera::mainAspect(const World& world) {
    if (const Camera* c = main(world)) return c->aspect();
    const Display* d = Display::of(world);
    const Vec2 s = d ? d->size() : Display::kDefaultSize;
    return s.y > 0 ? s.x / s.y : 1;
}

// The first enabled camera wins, in root order.
Camera* Camera::main(const World& world) {
    for (const auto& r : world.roots())
        for (Camera* c : r->getComponentsInChildren<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

}  // namespace engine

// The orthographic camera of world space: what part of the world the screen shows.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

// The camera's mapping from world to screen for one frame, computed once.
struct CameraView {
    Vec2 screen;   // pixels
    Vec2 centre;   // world point at the screen's centre
    Vec2 perUnit;  // pixels per world unit along x and y
    Vec2 toScreen(Vec3 world) const {
        return {screen.x / 2 + (world.x - centre.x) * perUnit.x,
                screen.y / 2 + (world.y - centre.y) * perUnit.y};
    }
    float pixelsPerUnit() const { return perUnit.y; }
};

// Looks along +z from its object's position; its rotation is not used. orthographicSize is
// half the visible height in world units; the visible width follows the aspect.
class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor = Color::hex(0x31344A);

    // Width over height: the screen's, unless set.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void resetAspect() { aspect_.reset(); }

    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    CameraView view() const;
    Vec2 screenSize() const;
    // Screen pixels (y up) to world (z of the camera plane's point: `screen.z`, 0 if unset).
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The first enabled camera on an active object, or nullptr.
    static Camera* main(const World& world);
    // The main camera's aspect, or the screen's when the scene has no camera (UI only).
    static float mainAspect(const World& world);

    void describeFields(Description& out) const override {
        out.add("orthographicSize", orthographicSize);
        out.add("aspect", aspect());
    }
    std::string typeName() const override { return "Camera"; }

  private:
    std::optional<float> aspect_;
};

}  // namespace engine

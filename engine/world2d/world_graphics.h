// World-space drawing: sprites and texts placed by their transforms, ordered by z.
#pragma once

#include <string>

#include "engine/assets/texture_library.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout_math.h"

namespace engine {

struct CameraView;

// What sprites and world texts share: a colour, and drawing through a camera. A smaller
// world z is nearer the viewer and drawn later (on top); equal z keeps hierarchy order.
class WorldGraphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    virtual void draw(Renderer& r, const CameraView& camera) const = 0;

  protected:
    Color color_ = Color::white();
};

// A sprite centred on its object, `pixelsPerUnit` texture pixels to a world unit.
class SpriteRenderer : public WorldGraphic {
  public:
    const Texture* sprite = nullptr;
    float pixelsPerUnit = 100;

    // Size in world units before the transform's scale.
    Vec2 size() const;
    void draw(Renderer& r, const CameraView& camera) const override;
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "SpriteRenderer"; }
};

// Text in world space; `size` is the height of a line in world units, and `alignment` says
// which point of the text block sits on the object's position.
class WorldText : public WorldGraphic {
  public:
    std::string text;
    std::string font = "Andika";
    float size = 0.5f;
    Alignment alignment = Alignment::MiddleCenter;

    void draw(Renderer& r, const CameraView& camera) const override;
    void describeFields(Description& out) const override {
        out.add("text", text);
        out.add("color", color_);
    }
    std::string typeName() const override { return "WorldText"; }
};

// Draws every enabled world graphic of active objects through the main camera, far to near.
void drawWorldSpace(World& world, Renderer& renderer);

}  // namespace engine

// World-space drawing: sprites and texts placed by their transforms, ordered by z.
#pragma once

#include <string>

#include "engine/assets/texture_library.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"

namespace engine {

struct CameraView;

// What sprites and world texts share: a colour, and drawing through a camera. A smaller
// world z is nearer the viewer and drawn later (on top); equal z keeps hierarchy order.
class WorldGraphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    // Texts are measured with `measurer`, the one layout uses.
    virtual void draw(DrawList& list, const CameraView& camera, TextMeasurer& measurer) const = 0;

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
    void draw(DrawList& list, const CameraView& camera, TextMeasurer& measurer) const override;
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

    void draw(DrawList& list, const CameraView& camera, TextMeasurer& measurer) const override;
    void describeFields(Description& out) const override {
        out.add("text", text);
        out.add("color", color_);
    }
    std::string typeName() const override { return "WorldText"; }
};

// The world-space layer: every enabled world graphic of active objects through the main
// camera, far to near, on the camera's background colour, under the canvases.
class WorldSpace : public EngineSystem, public DrawLayer {
  public:
    int drawOrder() const override { return kWorldSpaceDrawOrder; }
    void fillDrawList(World& world, DrawList& list) override;
};

// Adds the world-space layer to a world that lacks it. The runner and the app call it.
WorldSpace& installWorldSpace(World& world);

}  // namespace engine

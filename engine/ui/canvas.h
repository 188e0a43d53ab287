// The root of a screen-space UI tree: fits the screen, 720 units tall, and orders its drawing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

class UiRect;

// Put it on a root object together with a UiRect (createCanvas does both). The canvas is
// 720 units tall and as wide as the screen's aspect gives (1280 at 16:9); its transform scales
// canvas units to screen pixels, so world positions of UI objects are screen pixels.
// Canvases draw over the world, in the order of sortingOrder, then of creation.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    // Narrowest width / height the canvas takes (0: none). On a narrower screen the canvas
    // keeps this shape, as wide as the screen and centred on it, with bands above and below
    // (letterboxed): its content is laid out as on a screen of this shape.
    float minAspect = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const { return scale_; }
    // Sizes the canvas's rectangle and transform for a screen of `pixels`.
    void fitScreen(Vec2 pixels);
    // Canvas units between the canvas's edge and the screen's, above and below it (0 unless
    // letterboxed).
    float bandHeight() const { return band_; }

    void onAttached() override;
    std::string typeName() const override { return "Canvas"; }

  private:
    float scale_ = 1;
    float band_ = 0;
};

// A root object with a UiRect and a Canvas, fitted to the world's display.
SceneObject* createCanvas(World& world, const std::string& name, int sortingOrder = 0);
// An object with a UiRect under `parent` (anchors and pivot centred, 100 × 100).
SceneObject* createUiObject(World& world, const std::string& name, SceneObject* parent);

}  // namespace engine

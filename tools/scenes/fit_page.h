// A page laid out for one screen size, shown whole on any screen shape: the galleries use it so
// nothing is cut off or overlaps on a 4:3 tablet or a 20:9 phone.
#pragma once

#include <string>

#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"

// Put it on the page object, a child of the canvas: the page keeps `designSize` and is scaled
// down (never up) to fit its parent, centred.
class FitPage : public engine::LayoutGroup {
  public:
    engine::Vec2 designSize{1280, 720};
    // A world camera drawn with the page (optional): its view widens as the page shrinks, so
    // sprites keep their place among the page's widgets.
    engine::Camera* camera = nullptr;
    float cameraSize = 5;  // the camera's orthographic size at scale 1

    void setLayout() override;
    float scale() const { return scale_; }
    std::string typeName() const override { return "FitPage"; }

  private:
    float scale_ = 1;
};

// A "Page" under `canvas` with a FitPage of that design size.
engine::SceneObject* addFitPage(engine::World& w, engine::SceneObject* canvas,
                                engine::Vec2 designSize = {1280, 720});

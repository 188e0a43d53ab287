// "OverlayPreview": a small stand-in game that shows the shared progress pieces and overlays.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class ImageWidget;
class SceneObject;
class World;
}  // namespace engine

// A round clock, a brain meter and reward stars driven the way the games drive them: "Answer"
// converts the time left into stars and brain progress (a quarter per answer), a full meter
// opens the win overlay, "Lose" opens the lose overlay. Used to look at the pieces and by the
// command-line tests.
class OverlayPreviewGame : public engine::Component {
  public:
    engine::SceneObject* WinLayer = nullptr;
    engine::SceneObject* LoseLayer = nullptr;
    engine::ImageWidget* progress_bar = nullptr;
    engine::ImageWidget* progress_brain = nullptr;
    std::vector<engine::SceneObject*> progress_animation;

    void start() override;
    void update() override;
    void answer();
    void lose();

    engine::Routine addProgress();
    engine::Routine openLayer(engine::SceneObject* layer, float time);

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "OverlayPreviewGame"; }

  private:
    static constexpr float _TIME_PROGRESS_BAR = 25;
    // The round, set up again by start().
    engine::Unshared<bool> STOP_GAME{true};
    engine::Unshared<float> timeLeft{_TIME_PROGRESS_BAR};
    engine::Unshared<int> answers;
};

void buildOverlayPreviewScene(engine::World& world);

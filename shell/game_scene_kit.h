// Building blocks every game scene adds: the win and lose overlays, the time bar, the brain
// meter and the reward stars. Each comes with a sensible place; a scene only repositions.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Button;
class ImageWidget;
class ParticleEmitter;
class SceneObject;
class TextLabel;
class World;
}  // namespace engine

class WinScript;

namespace game_scene {

// The canvas the overlays live on, drawn over every game canvas.
inline constexpr const char* kOverlayCanvas = "Overlays";
inline constexpr int kOverlaySortingOrder = 100;

struct Overlay {
    engine::SceneObject* layer = nullptr;  // the controller's WinLayer / LoseLayer; inactive
    WinScript* script = nullptr;
    engine::SceneObject* text = nullptr;  // the big congratulation text (textWin)
    engine::SceneObject* menu = nullptr;  // continue and exit (menuExit)
    engine::Button* continueButton = nullptr;
    engine::Button* exitButton = nullptr;
    engine::ParticleEmitter* confetti = nullptr;  // win overlay only
};

// The win overlay "Overlays/WinLayer": a bright full-screen backdrop that takes every touch,
// "GOOD JOB!" in the session's language, confetti from the top edge (with the scene's one
// ParticlesPlayer and ParticlesDisplayer), and big continue and exit buttons.
Overlay addWinOverlay(engine::World& world);
// The lose overlay "Overlays/LoseLayer": the same without text or confetti, a calmer colour.
Overlay addLoseOverlay(engine::World& world);

struct TimeBar {
    engine::SceneObject* root = nullptr;  // "TimeBar": frame; position and size this
    engine::ImageWidget* fill = nullptr;  // the controller's progress_bar (horizontal fill)
};
// A time bar under `parent`, across the top of it by default.
TimeBar addTimeBar(engine::World& world, engine::SceneObject* parent,
                   const std::string& name = "TimeBar");

struct BrainMeter {
    engine::SceneObject* root = nullptr;  // "BrainMeter": the empty meter
    engine::ImageWidget* fill = nullptr;  // the controller's progress_brain (fills upwards)
};
// A brain meter under `parent`, at its left edge by default, starting empty.
BrainMeter addBrainMeter(engine::World& world, engine::SceneObject* parent,
                         const std::string& name = "BrainMeter");

struct RewardRow {
    engine::SceneObject* root = nullptr;  // "Rewards": the row; its width spaces the stars
    // The controller's progress_animation: "Rewards/Slot<i>/Star", inactive; each slot shows
    // an unlit star until its star is switched on.
    std::vector<engine::SceneObject*> stars;
};
// `count` (at least 10) reward stars in a row under `parent`, under the time bar by default.
RewardRow addRewardObjects(engine::World& world, engine::SceneObject* parent, int count = 10,
                           const std::string& name = "Rewards");

}  // namespace game_scene

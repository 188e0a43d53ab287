// How a game's frame meets screens narrower than its play: letterboxing to 4:3, and a "turn me
// sideways" picture while the screen stands taller than wide.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/layout_group.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game_kit {

// The narrowest shape a game's canvas takes; narrower screens are letterboxed.
inline constexpr float kMinAspect = 4.0f / 3.0f;

// Stretches its object (the frame's background) over the bands a letterboxed canvas leaves
// above and below, so the scene's own background fills the screen.
class FillLetterbox : public engine::LayoutGroup {
  public:
    void setLayout() override;
    std::string typeName() const override { return "FillLetterbox"; }
};

// Keeps a top-left button in the screen's real corner, above a letterboxed canvas's band.
class KeepInScreenCorner : public engine::LayoutGroup {
  public:
    engine::Vec2 offset{};  // from the corner, as the button was placed
    void setLayout() override;
    std::string typeName() const override { return "KeepInScreenCorner"; }
};

// Over the game while the screen is taller than wide: a friendly picture of a phone turning
// (no words), the game paused under it until the screen is wider than tall again.
class TurnSideways : public engine::Component {
  public:
    static constexpr const char* kPauseReason = "turn sideways";
    engine::SceneObject* cover = nullptr;    // the shade and picture, shown in portrait
    engine::SceneObject* picture = nullptr;  // rocks gently while shown

    void awake() override { apply(); }
    void update() override;
    void onDestroy() override;
    std::string typeName() const override { return "TurnSideways"; }
    bool shown() const { return shown_; }

  private:
    void apply();
    bool shown_ = false;
    double shownFor_ = 0;
};

// A canvas "TurnSideways" over the game and its overlays (under an advert) with the picture.
TurnSideways* addTurnSideways(engine::World& world);

}  // namespace game_kit

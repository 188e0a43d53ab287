// The showing hand: the first time a child plays a game, an animated hand on the real board
// shows the first move (a tap on a card, a drag of a piece to its place) until the first touch.
// It only draws: it takes no touch and plays no move.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "shell/game_kit.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine


class ShowingHand : public engine::Component {
  public:
    using Finder = std::optional<game_kit::Gesture> (*)(engine::World&);
    Finder finder = nullptr;
    int gameNumber = 0;       // the bit of "HANDS_SHOWN" it sets
    float firstDelay = 0.8f;  // seconds before the first showing (the board deals itself)
    float tapSeconds = 1.4f;  // one showing of a tap: come in, press, lift
    float dragSeconds = 2.2f;  // one showing of a drag: press, move, lift
    float fadeSeconds = 0.25f;

    void start() override;
    void update() override;
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "ShowingHand"; }

    bool showing() const { return showing_.value; }
    bool dismissed() const { return dismissed_.value; }

  private:
    void pose(engine::Vec2 screen, float pressed, float alpha);
    engine::Unshared<bool> showing_;
    engine::Unshared<bool> dismissed_;
    // Its own clock, advanced by its updates: it stands still with the scene under an advert.
    engine::Unshared<double> clock_;
    engine::Unshared<double> began_;  // when the current showing started
    engine::Unshared<double> fadeFrom_;
    engine::Unshared<float> fadeAlpha_;
    engine::Unshared<bool> found_;  // the finder has found a move at least once
    engine::Unshared<std::optional<game_kit::Gesture>> gesture_;  // this showing's move
    engine::Unshared<int> cycle_;
    engine::Unshared<double> nextLook_;
};

// Whether game `number`'s hand was shown already (the "HANDS_SHOWN" setting), and a way to
// show every hand again (the parent area's button).
bool handShown(engine::World& world, int number);
void showHandsAgain(engine::World& world);

// A canvas "ShowingHand" over the game and its overlays, with the hand, when game `number`
// has a finder and its hand was never shown; nullptr otherwise. Marks the hand as shown.
ShowingHand* addShowingHand(engine::World& world, int number, ShowingHand::Finder finder);

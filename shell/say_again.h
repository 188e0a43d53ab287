// "Say it again": the frame's speaker button beside the home button, which says the game's
// instruction when the game starts, again on every press, and the instruction of a new kind
// of round when the game starts one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class SayItAgain : public engine::Component {
  public:
    std::string line;  // the instruction said last: the one a press says again ("game5")
    engine::SceneObject* home = nullptr;  // the button it sits beside

    // Says the game's instruction once the line speaking now (the game's name) has ended.
    void start() override;
    void update() override;
    // The button: says the instruction again, now.
    void onClick();

    // Says `id` as the scene's instruction unless it was said already in this scene (a game
    // calls it when a new kind of round first starts); a press then says this one.
    static void instruct(engine::World& world, std::string_view id);

    // Where the button goes: the first of these spots beside the home button (below it, right
    // of it, then the lower-left and the upper-right corners) that covers no picture of the
    // game, else the one that covers the least; a spot that stays free is kept.
    void place();

    int presses() const { return presses_; }
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "SayItAgain"; }

  private:
    engine::Unshared<std::vector<std::string>> said_;
    engine::Unshared<int> presses_;
    engine::Unshared<engine::Vec2> placedFor_;
    engine::Unshared<int> framesSincePlaced_;
    engine::Unshared<int> spot_{-1};  // which of place()'s spots it is in
    // Its own clock, advanced by its updates: it stands still with the scene under an advert.
    engine::Unshared<double> clock_;
    engine::Unshared<double> nextLook_;
};

// The button "Canvas/SayAgain" beside `home` (same look, kSpeakerSize canvas units across).
SayItAgain* addSayItAgain(engine::World& world, engine::SceneObject* canvas,
                          engine::SceneObject* home, std::string line);

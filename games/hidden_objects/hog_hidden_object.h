// Hidden objects: the component on every picture template, its copies and its icons: pop-in,
// hint, find and icon animations, and the press that finds a hidden copy.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace HiddenObjectGame {

// The clips are played by name on the object's AnimationPlayer, when it has one.
class HOGHiddenObject : public engine::Component {
  public:
    HOGHiddenObject();

    float iconRotation = 0;
    bool isHidden = false;
    std::string animationIntro;
    std::string animationHint;
    std::string animationFind;
    std::string animationIcon;
    bool isClicked = false;

    engine::Routine DelayAnimation(float delayValue);
    void ObjectIntro() { play(animationIntro); }
    void ObjectHint() { play(animationHint); }
    void ObjectFind() { play(animationFind); }
    void ObjectIcon() { play(animationIcon); }
    void SetIconRotation();
    void Hidden(bool hiddenValue) { isHidden = hiddenValue; }

    // The press on the object's collider.
    void onMouseDown() override;
    engine::Routine Press();

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "HOGHiddenObject"; }

  private:
    void startDelayAnimation(float delayValue);
    void play(const std::string& clip);
};

}  // namespace HiddenObjectGame

// Hidden objects: the picture objects' animations and the press that finds a copy.
#include "games/hidden_objects/hog_hidden_object.h"

#include "engine/animation/animation.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "shell/tap_echo.h"

namespace HiddenObjectGame {

// Plays a picture object's clips on request and handles the press that finds a hidden copy.
// Messages, bound by name here, reach the intro, hint, find and icon clips, the rotation and the
// isHidden flag. That flag decides whether a press counts; the first counted press sets isClicked,
// reports to the controller and ends with the object destroyed.
HOGHiddenObject::HOGHiddenObject() {
    onMessage("DelayAnimation", &HOGHiddenObject::startDelayAnimation);
    onMessage("ObjectIntro", &HOGHiddenObject::ObjectIntro);
    onMessage("ObjectHint", &HOGHiddenObject::ObjectHint);
    onMessage("ObjectFind", &HOGHiddenObject::ObjectFind);
    onMessage("ObjectIcon", &HOGHiddenObject::ObjectIcon);
    onMessage("SetIconRotation", &HOGHiddenObject::SetIconRotation);
    onMessage("Hidden", &HOGHiddenObject::Hidden);
}

void HOGHiddenObject::play(const std::string& clip) {
    if (auto* player = object().getComponent<engine::AnimationPlayer>()) player->play(clip);
}

void HOGHiddenObject::startDelayAnimation(float delayValue) {
    startRoutine(DelayAnimation(delayValue));
}

engine::Routine HOGHiddenObject::DelayAnimation(float delayValue) {
    engine::Transform& t = transform();
    const engine::Vec3 scale = t.localScale;
    // The scale is saved before this zeroing, so the object stays invisible through the wait and
    // returns at its own size for the intro.
    t.localScale = {0, 0, 0};
    co_await wait(delayValue);
    t.localScale = scale;
    ObjectIntro();
}

void HOGHiddenObject::SetIconRotation() {
    engine::Vec3 euler = transform().eulerAngles();
    // Only z changes: (10, 20, 30) with iconRotation 45 becomes (10, 20, 45).
    euler.z = iconRotation;
    transform().setEulerAngles(euler);
}

void HOGHiddenObject::onMouseDown() {
    // Found: the find sound follows a moment later, so the tap needs no echo meanwhile.
    if (isHidden && !isClicked) TapEcho::answerTap(world());
    startRoutine(Press());
}

engine::Routine HOGHiddenObject::Press() {
    if (isClicked || !isHidden) co_return;
    // Set before the wait below, so further presses during the find clip return early and the copy
    // is reported once.
    isClicked = true;
    object().setParent(nullptr, true);
    engine::World& w = world();
    w.sendMessage(w.findWithTag("GameController"), "UpdateFoundObjects");
    auto* player = object().getComponent<engine::AnimationPlayer>();
    // Without a player or a clip name there is no wait, and the object is destroyed straight away.
    if (player && !animationFind.empty()) {
        player->play(animationFind);
        co_await wait(player->clipLength(animationFind));
    }
    w.destroy(&object());
}

void HOGHiddenObject::describeFields(engine::Description& out) const {
    out.add("isHidden", isHidden);
    out.add("isClicked", isClicked);
}

}  // namespace HiddenObjectGame

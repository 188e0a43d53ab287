// Hidden objects: colour cycling and the shake.
#include "games/hidden_objects/hog_effects.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/world2d/world_graphics.h"

namespace HiddenObjectGame {

namespace {
// Two effects that messages steer and update advances frame by frame. The colour cycler eases the
// text and sprite on its object towards the current list entry, blending from the colour shown
// now, so no start colour is stored. The shaker throws its target around a position captured once
// in start, wearing down strength and time that StartShake refills from saved defaults.
engine::Color lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

HOGAnimateColors::HOGAnimateColors() {
    onMessage("SetColor", &HOGAnimateColors::SetColor);
    onMessage("Pause", &HOGAnimateColors::Pause);
}

void HOGAnimateColors::SetColor() {
    if (colorList.empty()) return;
    if (auto* text = object().getComponent<engine::WorldText>()) text->setColor(colorList[0]);
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>())
        sprite->setColor(colorList[0]);
}

void HOGAnimateColors::update() {
    if (isPaused) {
        // Repeated each frame, so a pause in mid-blend snaps to the first colour at once, whatever
        // colorIndex has reached.
        SetColor();
        return;
    }
    if (colorList.empty()) return;
    const int count = static_cast<int>(colorList.size());
    const float dt = engine::Time::deltaTime();
    if (changeTime > 0) {
        // The counter starts at 0, so the first running update already steps on from colour 0;
        // changeTime is waited out only after that.
        if (changeTimeCount <= 0) {
            changeTimeCount = changeTime;
            ++colorIndex;
            if (colorIndex >= count) colorIndex = isLooping ? 0 : count - 1;
        } else {
            changeTimeCount -= dt;
        }
    }
    colorIndex = std::clamp(colorIndex, 0, count - 1);
    const engine::Color target = colorList[static_cast<size_t>(colorIndex)];
    // A share of the remaining distance: speed 1 at 0.02 s covers 2 percent. The cap keeps a long
    // frame from overshooting the target.
    const float t = std::clamp(changeSpeed * dt, 0.0f, 1.0f);
    if (auto* text = object().getComponent<engine::WorldText>())
        text->setColor(lerp(text->color(), target, t));
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>())
        sprite->setColor(lerp(sprite->color(), target, t));
}

void HOGAnimateColors::describeFields(engine::Description& out) const {
    out.add("colorIndex", colorIndex);
    out.add("isPaused", isPaused);
}

HOGShakeTarget::HOGShakeTarget() {
    onMessage("StartShake", &HOGShakeTarget::StartShake);
}

void HOGShakeTarget::start() {
    thisTransform = &object();
    // Saved because update wears both values down while shaking.
    strengthDefault = strength;
    shakeTimeDefault = shakeTime;
    if (!shakeTarget) shakeTarget = thisTransform;
    if (!shakeTarget) return;
    originPos = shakeTarget->transform().position();
}

void HOGShakeTarget::StartShake() {
    isShaking = true;
    strength = strengthDefault;
    shakeTime = shakeTimeDefault;
}

void HOGShakeTarget::update() {
    if (!isShaking || !shakeTarget) return;
    engine::Transform& t = shakeTarget->transform();
    if (shakeTime > 0) {
        shakeTime -= engine::Time::deltaTime();
        const engine::Vec3 offset{engine::Random::range(-strength.x, strength.x),
                                  engine::Random::range(-strength.y, strength.y),
                                  engine::Random::range(-strength.z, strength.z)};
        // Measured from the fixed origin, not the current position, so offsets never add up to a
        // drift.
        t.setPosition(originPos + offset);
        // Per frame, not per second: with decay 0.8, ten frames leave about 11 percent.
        strength = strength * decay;
    } else if (t.position() != originPos) {
        shakeTime = 0;
        t.setPosition(originPos);
        isShaking = false;
    }
}

}  // namespace HiddenObjectGame

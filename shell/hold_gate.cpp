// Hold-to-open gates: the hint and the held button.
#include "shell/hold_gate.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image_widget.h"
#include "shell/voice.h"

// Calling this while the hint is up restarts the countdown, so the shake and pop play again from
// the beginning.
void GateHint::show() {
    object().setActive(true);
    left_ = showSeconds;
    if (auto* audio = object().getComponent<engine::AudioSource>()) audio->playOneShot(sound);
    voice::say(world(), "hold", {.answersTap = true});  // for the grown-up who cannot see it
}

// Both tests count: left_ stays positive if other code deactivates the object mid-hint, and it is
// 0 before the first show().
bool GateHint::shown() const {
    return object().activeSelf() && left_ > 0;
}

void GateHint::update() {
    if (left_ <= 0) return;
    left_ -= static_cast<float>(engine::Time::deltaTime());
    const float t = showSeconds - left_;
    // A short shake of the icon and a gentle pop of the bubble.
    if (icon)
        icon->transform().localEulerAngles = {
            // The swing's limit shrinks from 14 degrees to 7 at 0.5 s and 0 at 1 s; the final
            // frame sets 0, so the icon is not left tilted.
            0, 0, left_ > 0 ? 14 * std::sin(t * 18) * std::max(0.0f, 1 - t) : 0};
    const float pop = t < 0.15f ? 0.8f + t / 0.15f * 0.2f : 1.0f;
    transform().localScale = {pop, pop, 1};
    if (left_ <= 0) object().setActive(false);
}

void HoldGate::onPointerDown(const engine::PointerEvent&) {
    holding_ = true;
    held_ = 0;
    if (auto* audio = object().getComponent<engine::AudioSource>()) audio->playOneShot(pressSound);
}

void HoldGate::onPointerUp(const engine::PointerEvent&) {
    // onDisable clears holding_, so a release after it neither opens the gate nor shows the hint.
    if (!holding_) return;
    holding_ = false;
    // Strictly longer than the threshold, as the parents' gate.
    if (heldLongerThan(held_, holdSeconds)) {
        // Cleared before the callback, so onOpened finds the gate already reset.
        held_ = 0;
        if (gauge) gauge->setFillAmount(0);
        if (onOpened) onOpened();
        return;
    }
    if (hint) hint->show();
}

void HoldGate::update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    if (holding_) {
        // Passing holdSeconds opens nothing here; onPointerUp decides on release.
        held_ += world().deltaTime();
        if (gauge) gauge->setFillAmount(static_cast<float>(held_ / holdSeconds));
        return;
    }
    if (held_ > 0) {
        // Runs back smoothly; the hold starts again from nothing.
        const float fill = gauge ? gauge->fillAmount() : 0;
        // With held_ at 0, later frames take the branch below and continue from the gauge's own
        // fill: at 3 per second, a half-full gauge empties in about 0.17 s.
        held_ = 0;
        if (gauge) gauge->setFillAmount(std::max(0.0f, fill - kGaugeRunBackPerSecond * dt));
    } else if (gauge && gauge->fillAmount() > 0) {
        gauge->setFillAmount(std::max(0.0f, gauge->fillAmount() - kGaugeRunBackPerSecond * dt));
    }
}

void HoldGate::onDisable() {
    holding_ = false;
    held_ = 0;
    if (gauge) gauge->setFillAmount(0);
}

void HoldGate::describeFields(engine::Description& out) const {
    out.add("holding", holding_);
    out.add("held", held_);
    out.add("holdSeconds", holdSeconds);
}

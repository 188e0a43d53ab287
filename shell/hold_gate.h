// Hold-to-open gates for grown-ups: the hint a short press gets, and a gate button (the rate
// dialog's "Yes") that acts only after a hold longer than its time, with a filling gauge.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class ImageWidget;
class SceneObject;
}  // namespace engine

// Shows "hold" in the session's language beside a gate, wiggles the gate's icon and plays a
// sound, then hides again: a child who tapped learns nothing opens by a tap, a parent learns
// to hold. Put it on the hint bubble's object (inactive until shown).
class GateHint : public engine::Component {
  public:
    engine::SceneObject* icon = nullptr;  // wiggles while the hint shows (the padlock or key)
    engine::AudioClip sound;
    float showSeconds = 1.6f;

    void show();
    void update() override;
    bool shown() const;
    std::string typeName() const override { return "GateHint"; }

  private:
    float left_ = 0;
};

// The texts of the hint, by language (English, Spanish, Portuguese).
inline constexpr std::array<const char*, 3> kHoldHint = {"Hold to open", "Mantén pulsado",
                                                         "Segure para abrir"};

// A button that runs `onOpened` only when a press is held strictly longer than holdSeconds and
// then released over it; a shorter press shows the hint and the gauge runs back.
class HoldGate : public engine::Component {
  public:
    float holdSeconds = 2.5f;
    engine::ImageWidget* gauge = nullptr;  // filled 0..1 with the hold
    GateHint* hint = nullptr;
    std::function<void()> onOpened;
    // Played on the object's AudioSource as a press lands, so the hold is heard to begin.
    engine::AudioClip pressSound;

    // Darkens while held, as a button does.
    engine::Color pressedTint{0.75f, 0.75f, 0.75f, 1};

    bool handlesPointer() const override { return true; }
    engine::Color pressedLook() const override { return pressedTint; }
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
    void update() override;
    void onDisable() override;
    double held() const { return held_; }
    bool holding() const { return holding_; }
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "HoldGate"; }

  private:
    bool holding_ = false;
    double held_ = 0;  // seconds, summed in double from the world's frame times
};

// Whether a hold of `held` seconds, summed from frame times, is strictly longer than
// `threshold`. Frames that add up to the threshold exactly (100 of 1/40 s) carry rounding in the
// sum's last bits, either way; a microsecond, far below any frame, is the comparison's grain.
inline bool heldLongerThan(double held, double threshold) {
    return held > threshold + 1e-6;
}

// The gauge's way back after an early release: fast, but seen.
inline constexpr float kGaugeRunBackPerSecond = 3.0f;

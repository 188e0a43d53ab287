// Buttons (click listeners with bound arguments) and a component that forwards pointer events.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

// Clicks when a press that began on it is released over it, if it is interactable and every
// transparency group above lets it. Listeners run in the order they were added. Every click
// plays clickSound (the short tap, unless the scene gives the button its own sound or an empty
// clip for none), so no button is ever silent by accident. While pressed, the button and
// everything drawn under it are tinted by pressedTint.
class Button : public Component {
  public:
    using Listener = std::function<void()>;

    bool interactable = true;
    Color pressedTint{0.75f, 0.75f, 0.75f, 1};
    AudioClip clickSound = defaultClickSound();
    // The back key (Escape, Android's Back) clicks this button when it is the topmost such
    // button a tap could reach: a dialog's "close" or "no", a scene's way out.
    bool answersBackKey = false;

    // The tap every button plays unless told otherwise.
    static const AudioClip& defaultClickSound();

    void addListener(Listener f) { listeners_.push_back(std::move(f)); }
    // A member function of `target` with its arguments bound now:
    // addListener(this, &Game::onClickCarta, 7). A component or object target is held by a
    // Ref, so once it is gone the listener does nothing (a button often outlives the
    // controller that listens to it, e.g. one kept across scenes).
    template <class C, class... P, class... A>
    void addListener(C* target, void (C::*fn)(P...), A&&... args) {
        if constexpr (requires { target->lifeToken(); }) {
            addListener([ref = Ref<C>(target), fn, ... bound = std::forward<A>(args)]() {
                if (C* t = ref.get()) (t->*fn)(bound...);
            });
        } else {
            addListener(
                [target, fn, ... bound = std::forward<A>(args)]() { (target->*fn)(bound...); });
        }
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Plays the click sound and runs the listeners, as a tap does, when the button is
    // interactable.
    void click();
    bool isInteractable() const;
    bool pressed() const { return pressed_; }

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent&) override { pressed_ = true; }
    void onPointerUp(const PointerEvent&) override { pressed_ = false; }
    void onPointerClick(const PointerEvent&) override { click(); }
    void onDisable() override { pressed_ = false; }
    Color pressedLook() const override { return isInteractable() ? pressedTint : Color::white(); }
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "Button"; }

  private:
    std::vector<Listener> listeners_;
    Unshared<bool> pressed_;
};

// Takes the presses on its object's widgets and does nothing with them: on the full-screen
// backdrop of an overlay it keeps every touch, raw touches included, from what lies under it.
class InputBlocker : public Component {
  public:
    bool handlesPointer() const override { return true; }
    std::string typeName() const override { return "InputBlocker"; }
};

// Forwards the UI pointer events of its object to plain callbacks, for scenes that bind a
// press and a release (a hold-to-open gate) without a component of their own. While held, it
// looks pressed as a button does.
class PointerEvents : public Component {
  public:
    using Handler = std::function<void(const PointerEvent&)>;
    Handler down, drag, up, click;
    Color pressedTint{0.75f, 0.75f, 0.75f, 1};

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& e) override {
        if (down) down(e);
    }
    void onDrag(const PointerEvent& e) override {
        if (drag) drag(e);
    }
    void onPointerUp(const PointerEvent& e) override {
        if (up) up(e);
    }
    void onPointerClick(const PointerEvent& e) override {
        if (click) click(e);
    }
    Color pressedLook() const override { return pressedTint; }
    std::string typeName() const override { return "PointerEvents"; }
};

}  // namespace engine

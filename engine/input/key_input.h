// Key presses from the platform: the few keys the games answer (the back key), one frame each.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

enum class Key {
    Back,  // Escape on a desktop, the system Back button on Android
};

// "escape" or "back" (any case) name the back key; nullopt for names the engine does not know.
std::optional<Key> keyFromName(std::string_view name);
const char* toString(Key key);

// The platform (or the headless runner) reports presses; the state applies them at the input
// step of the next frame, so every reader of one frame sees the same keys. A key pressed twice
// between two frames counts once per frame: each press lands in a frame of its own.
class KeyInput : public EngineSystem {
  public:
    void push(Key key) { pending_.push_back(key); }
    bool hasPending() const { return !pending_.empty(); }
    // Whether `key` went down this frame.
    bool pressed(Key key) const;

    void advance();
    void dispatchInput(World&) override { advance(); }
    void sceneUnloaded(World&) override { down_.clear(); }

  private:
    std::vector<Key> down_;
    std::vector<Key> pending_;
};

}  // namespace engine

// SDL events into the engine: fingers and the mouse as touches, the back key, window close as
// quit.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/core/world.h"
#include "engine/input/touch_input.h"

namespace platform::sdl {

// Pumps SDL events at the start of each frame (platform-internal). Fingers and the mouse
// become touches with small ids, positions in pixels with y up: the mouse (left button) is
// finger 0, or the lowest free id while a finger holds 0, and each finger takes the lowest
// id free when it goes down, as phones number them. Touches and the mouse never pose as each
// other. Losing focus cancels every touch. Escape and Android's Back (SDL sends both as keys)
// are the engine's back key; a held key's repeats are not presses.
class SdlInput final : public engine::EngineSystem {
  public:
    explicit SdlInput(SDL_Renderer* renderer) : renderer_(renderer) {}
    void pollEvents(engine::World& world) override;
    // One event, as pollEvents handles it.
    void handle(engine::World& world, const SDL_Event& e);

  private:
    engine::Vec2 size() const;
    engine::Vec2 fromWindow(int x, int y) const;
    int lowestFree(int preferred) const;
    void finger(engine::TouchInput& touches, const SDL_TouchFingerEvent& f);
    void mouse(engine::TouchInput& touches, const SDL_Event& e);

    SDL_Renderer* renderer_;
    std::map<SDL_FingerID, int> fingers_;
    int mouse_ = -1;  // the mouse's finger id while its button is down
};

}  // namespace platform::sdl

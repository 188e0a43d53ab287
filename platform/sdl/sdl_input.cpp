// SDL events into the engine: touches, the back key, quit, and a settings flush on pausing.
#include "platform/sdl/sdl_input.h"

#include <set>

#include "engine/input/key_input.h"

namespace platform::sdl {

// Drains SDL's queue and turns what it finds into engine touches, the back key, a settings flush
// or a quit request. Fingers and the mouse draw on one pool of touch ids: fingers_ maps SDL's
// finger ids to them, mouse_ holds the mouse's or -1, and lowestFree consults both before an id is
// given out. Moves and releases are forwarded only for a press recorded earlier, so an id is taken
// on down and freed on up or focus loss.
void SdlInput::pollEvents(engine::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(world, e);
}

void SdlInput::handle(engine::World& world, const SDL_Event& e) {
    // May be null: touch events are then dropped, while quitting, flushing and the back key still
    // work.
    engine::TouchInput* touches = world.system<engine::TouchInput>();
    switch (e.type) {
        case SDL_QUIT:
            world.settings().flush();
            world.requestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
            // A phone may end a backgrounded app without another word: save what is pending.
            world.settings().flush();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) world.requestQuit();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_CLOSE)
                world.settings().flush();
            // The ids are forgotten along with the touches, so a finger still held down finds no
            // entry and its later moves and release are ignored until it presses again.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && touches) {
                touches->cancelAll();
                fingers_.clear();
                mouse_ = -1;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (touches) finger(*touches, e.tfinger);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as mouse events under this id; taking them would press
            // twice for one finger.
            if (touches && e.button.which != SDL_TOUCH_MOUSEID) mouse(*touches, e);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                if (engine::KeyInput* keys = world.system<engine::KeyInput>())
                    keys->push(engine::Key::Back);
            break;
        case SDL_MOUSEMOTION:
            if (touches && e.motion.which != SDL_TOUCH_MOUSEID) mouse(*touches, e);
            break;
        default:
            break;
    }
}

engine::Vec2 SdlInput::size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// With an 800x600 window and a 1600x1200 output both scales are 2, so (100, 50) becomes (200,
// 1100). An unknown window size leaves the scale at 1.
engine::Vec2 SdlInput::fromWindow(int x, int y) const {
    // Window coordinates (y down) to pixels (y up), minding high-density displays.
    const engine::Vec2 out = size();
    int ww = 0, wh = 0;
    if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(w, &ww, &wh);
    const float kx = ww > 0 ? out.x / static_cast<float>(ww) : 1;
    const float ky = wh > 0 ? out.y / static_cast<float>(wh) : 1;
    return {static_cast<float>(x) * kx, out.y - static_cast<float>(y) * ky};
}

// With ids 0 and 2 in use, a preferred 0 is refused and the search gives 1.
int SdlInput::lowestFree(int preferred) const {
    std::set<int> used;
    for (const auto& [sdlId, id] : fingers_) used.insert(id);
    if (mouse_ >= 0) used.insert(mouse_);
    if (!used.count(preferred)) return preferred;
    int id = 0;
    while (used.count(id)) ++id;
    return id;
}

void SdlInput::finger(engine::TouchInput& touches, const SDL_TouchFingerEvent& f) {
    const engine::Vec2 s = size();
    // SDL gives finger positions as fractions of the window, so the output size alone scales them:
    // y 0.25 of 1200 becomes 900.
    const engine::Vec2 p{f.x * s.x, s.y - f.y * s.y};
    auto it = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        const int id = lowestFree(0);
        fingers_[f.fingerId] = id;
        touches.pushDown(id, p);
    } else if (it != fingers_.end()) {
        if (f.type == SDL_FINGERMOTION) {
            touches.pushMove(it->second, p);
        } else {
            // The id is read through the iterator, so the release goes out before the erase.
            touches.pushUp(it->second, p);
            fingers_.erase(it);
        }
    }
}

void SdlInput::mouse(engine::TouchInput& touches, const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && mouse_ < 0) {
        mouse_ = lowestFree(0);
        touches.pushDown(mouse_, fromWindow(e.button.x, e.button.y));
    } else if (e.type == SDL_MOUSEMOTION && mouse_ >= 0) {
        touches.pushMove(mouse_, fromWindow(e.motion.x, e.motion.y));
    } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && mouse_ >= 0) {
        touches.pushUp(mouse_, fromWindow(e.button.x, e.button.y));
        mouse_ = -1;
    }
}

}  // namespace platform::sdl

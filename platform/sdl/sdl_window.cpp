// The desktop window: SDL window and renderer, and SDL events turned into touches and quit.
#include <SDL.h>

#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/input/touch_input.h"
#include "engine/render/display.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool accelerated = false;
    SdlFonts fonts;
    std::unique_ptr<SdlRenderer> drawing;

    ~Impl() {
        drawing.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

// Pumps SDL events at the start of each frame. Fingers and the mouse become touches with
// small ids: the mouse is finger 0 (or the lowest free id), each finger takes the lowest id
// free when it goes down, as phones number them.
class SdlInput final : public engine::EngineSystem {
  public:
    explicit SdlInput(SDL_Renderer* renderer) : renderer_(renderer) {}

    void pollEvents(engine::World& world) override {
        engine::TouchInput* touches = world.system<engine::TouchInput>();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    world.requestQuit();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) world.requestQuit();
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
                    if (touches && e.button.which != SDL_TOUCH_MOUSEID) mouse(*touches, e);
                    break;
                case SDL_MOUSEMOTION:
                    if (touches && e.motion.which != SDL_TOUCH_MOUSEID) mouse(*touches, e);
                    break;
                default:
                    break;
            }
        }
    }

  private:
    engine::Vec2 size() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Window coordinates (y down) to screen pixels (y up), minding high-density displays.
    engine::Vec2 fromWindow(int x, int y) const {
        const engine::Vec2 out = size();
        int ww = 0, wh = 0;
        SDL_GetWindowSize(SDL_RenderGetWindow(renderer_), &ww, &wh);
        const float kx = ww > 0 ? out.x / static_cast<float>(ww) : 1;
        const float ky = wh > 0 ? out.y / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * kx, out.y - static_cast<float>(y) * ky};
    }
    int lowestFree(int preferred) const {
        std::set<int> used;
        for (const auto& [sdlId, id] : fingers_) used.insert(id);
        if (mouse_ >= 0) used.insert(mouse_);
        if (!used.count(preferred)) return preferred;
        int id = 0;
        while (used.count(id)) ++id;
        return id;
    }
    void finger(engine::TouchInput& touches, const SDL_TouchFingerEvent& f) {
        const engine::Vec2 s = size();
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
                touches.pushUp(it->second, p);
                fingers_.erase(it);
            }
        }
    }
    void mouse(engine::TouchInput& touches, const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && mouse_ < 0) {
            mouse_ = lowestFree(0);
            touches.pushDown(mouse_, fromWindow(e.button.x, e.button.y));
        } else if (e.type == SDL_MOUSEMOTION && mouse_ >= 0) {
            touches.pushMove(mouse_, fromWindow(e.motion.x, e.motion.y));
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT &&
                   mouse_ >= 0) {
            touches.pushUp(mouse_, fromWindow(e.button.x, e.button.y));
            mouse_ = -1;
        }
    }

    SDL_Renderer* renderer_;
    std::map<SDL_FingerID, int> fingers_;
    int mouse_ = -1;  // the mouse's finger id while its button is down
};

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(int width, int height, const std::string& title) {
    // Touches and the mouse are told apart here; neither may pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::error("window: SDL video could not start: ", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_RESIZABLE);
    if (!impl->window) {
        engine::Log::error("window: cannot open a ", width, "x", height,
                           " window: ", SDL_GetError());
        return nullptr;
    }
    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    impl->accelerated = impl->renderer != nullptr;
    if (!impl->renderer)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        engine::Log::error("window: no renderer: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    engine::Log::info("window: ", width, "x", height, ", drawing with ",
                      info.name ? info.name : "?", impl->accelerated ? "" : " (software)");
    impl->drawing = std::make_unique<SdlRenderer>(impl->renderer, impl->fonts, true);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::attach(engine::World& world) {
    world.addSystem(std::make_unique<SdlInput>(impl_->renderer));
    if (engine::Display* d = engine::Display::of(world)) {
        d->setRenderer(impl_->drawing.get());
        d->setTextMeasurer(&impl_->fonts);
    }
}

bool Window::accelerated() const {
    return impl_->accelerated;
}

}  // namespace platform::sdl

// The desktop window: SDL window and renderer, and SDL events turned into touches and quit.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/render/display.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {

// Opens the SDL window, chooses a renderer for it and connects both to a world. Window::open fills
// an Impl step by step, and a failure on the way returns null while Impl's destructor releases
// whatever was already made. Window::attach then adds the input system and lends the world's
// Display the drawing object and the fonts. Those are plain pointers into Impl, so the Window must
// outlive their use by the Display.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool accelerated = false;
    SdlFonts fonts;
    std::unique_ptr<SdlRenderer> drawing;

    ~Impl() {
        // The drawing object was built on the SDL renderer, so it goes first; renderer and window
        // follow in reverse order of creation.
        drawing.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(int width, int height, const std::string& title,
                                     const std::string& appId) {
    if (!appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    }
    // Touches and the mouse are told apart here; neither may pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's Back comes to us as a key (the games decide what it does) instead of
    // closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::error("window: SDL video could not start: ", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The page's canvas follows the browser window, drawn at the screen's own pixel density.
    windowFlags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, windowFlags);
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
#ifdef __EMSCRIPTEN__
    // A browser draws WebGL on the page's own thread, often without a GPU: a frame's unchanged
    // beginning is kept in a texture, and a frame like the last is not drawn (the canvas keeps
    // showing it).
    if (impl->accelerated) impl->drawing->drawsFramesInTextures(true);
#endif
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::attach(engine::World& world) {
    world.addSystem(std::make_unique<SdlInput>(impl_->renderer));
    // A world without a Display still gets its input system; only the drawing and text measuring
    // links are skipped.
    if (engine::Display* d = engine::Display::of(world)) {
        d->setRenderer(impl_->drawing.get());
        d->setTextMeasurer(&impl_->fonts);
    }
}

bool Window::setIcon(const std::filesystem::path& image) {
    SDL_Surface* icon = IMG_Load(image.string().c_str());
    if (!icon) {
        engine::Log::warning("window: no icon from ", image.string(), ": ", IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(impl_->window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool Window::accelerated() const {
    return impl_->accelerated;
}

}  // namespace platform::sdl

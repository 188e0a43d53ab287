// The desktop window and headless screenshots, without SDL in the header (the app includes it).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace platform::sdl {

// Makes headless screenshots (SceneRunner::screenshot) draw with SDL's software renderer
// into a surface; needs no window or video driver.
void installOffscreenRendering();

// A resizable window with an SDL renderer, drawing one world. attach() gives the world a
// renderer and text measurer and an input system that turns SDL finger events into touches,
// reports the mouse as finger 0 (the game never sees a mouse), and asks the world to quit
// when the window is closed.
class Window {
  public:
    // nullptr, after an error line, when no window can be opened. `appId`, when given, names
    // the window to the desktop (X11 class, Wayland app id) so it is matched with its launcher
    // entry and icon; SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS set outside still win.
    static std::unique_ptr<Window> open(int width, int height, const std::string& title,
                                        const std::string& appId = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void attach(engine::World& world);
    // The window's icon from an image file (PNG or SVG); false, after a log line, when it
    // cannot be read (the window keeps the desktop's default icon).
    bool setIcon(const std::filesystem::path& image);
    // Whether drawing is accelerated or falls back to the software renderer.
    bool accelerated() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl

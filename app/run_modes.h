// The two ways the game runs: headless fixed-step frames, or a desktop window.
#pragma once

#include <memory>

#include "app/options.h"
#include "engine/core/world.h"
#include "platform/sdl/sdl_display.h"

// Each returns the process exit code.
int runHeadless(const AppOptions& options);
int runWindow(const AppOptions& options);

// A game in a window, ready for its frames: the window outlives the world, whose systems draw
// into it until the world is gone.
struct WindowGame {
    std::unique_ptr<platform::sdl::Window> window;
    std::unique_ptr<engine::World> world;
};

// Opens the window and loads the first scene; nullptr (with the exit code in `status`) when
// either fails.
std::unique_ptr<WindowGame> openWindowGame(const AppOptions& options, int& status);
// The end of a windowed run: the screenshot and dump asked for; the exit code.
int finishWindowGame(WindowGame& game, const AppOptions& options);

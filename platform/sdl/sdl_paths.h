// Where the game keeps its settings and saves on this platform.
#pragma once

#include <filesystem>

namespace platform::sdl {

// The per-user data folder (created if missing): $XDG_DATA_HOME/Vantoli/Mindora, normally
// ~/.local/share/Vantoli/Mindora on Linux, the app's internal storage on Android. Empty (after
// a log line) when the platform offers none; the game then stores nothing.
std::filesystem::path userDataFolder();

// The folder the running program is in (from SDL_GetBasePath), e.g. /usr/bin/ for an installed
// game; empty (after a log line) when the platform cannot tell.
std::filesystem::path programFolder();

}  // namespace platform::sdl

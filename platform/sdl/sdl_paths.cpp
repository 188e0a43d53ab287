// The per-user data folder and the program's own folder, from SDL.
#include "platform/sdl/sdl_paths.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform::sdl {

// Both lookups turn SDL's null answer into a log line and an empty path; joining a file name to
// that gives a path relative to the working directory, so check for empty first.
std::filesystem::path userDataFolder() {
    char* p = SDL_GetPrefPath("Vantoli", "Mindora");
    if (!p) {
        engine::Log::error("data folder: none available: ", SDL_GetError(),
                           "; settings are not stored");
        return {};
    }
    std::filesystem::path folder(p);
    // SDL leaves freeing this string to the caller; the path has copied it by now, so the order
    // matters.
    SDL_free(p);
    return folder;
}

std::filesystem::path programFolder() {
    char* p = SDL_GetBasePath();
    if (!p) {
        engine::Log::warning("data: the program's own folder is unknown: ", SDL_GetError());
        return {};
    }
    std::filesystem::path folder(p);
    SDL_free(p);
    return folder;
}

}  // namespace platform::sdl

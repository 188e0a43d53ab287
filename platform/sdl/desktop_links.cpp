// Opening web and store links with the desktop's handler.
#include "platform/sdl/desktop_links.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include "engine/core/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace platform::sdl {

bool DesktopLinks::isOpenable(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://") || starts("market://"))) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;  // no spaces or control characters
    return true;
}

void DesktopLinks::open(const std::string& url) {
    engine::RecordingLinks::open(url);
    if (!isOpenable(url)) {
        engine::Log::warning("Not opening link \"", url, "\": only web and store links are opened");
        return;
    }
    // market:// links have no desktop handler; open the web store page instead.
    std::string target = url;
    if (target.rfind("market://details?", 0) == 0)
        target = "https://play.google.com/store/apps/details?" + target.substr(17);
    else if (target.rfind("market://search?", 0) == 0)
        target = "https://play.google.com/store/search?" + target.substr(16);
#ifdef __EMSCRIPTEN__
    // In a browser the link opens in a new tab.
    if (SDL_OpenURL(target.c_str()) != 0) {
        engine::Log::warning("Cannot open link ", target, ": ", SDL_GetError());
        return;
    }
#else
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        engine::Log::warning("Cannot open link ", target, ": xdg-open is not available");
        return;
    }
    // Reap the helper off the main thread so a slow handler never stalls a frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
#endif
    engine::Log::info("Opened link ", target);
}

}  // namespace platform::sdl

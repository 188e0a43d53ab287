// The desktop's outward services on SDL.
#include "platform/sdl/sdl_services.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "platform/sdl/desktop_links.h"

namespace platform::sdl {

// Puts shared messages on the clipboard, controls the screen saver and finds the user's language
// through SDL. installDesktopServices places these services in a world; systemLanguage then turns
// preferredLocale's answer into a language name. Each share goes through message, and copied_
// holds the latest outcome.
std::string ClipboardShare::message(const std::string& title, const std::string& text) {
    return title.empty() ? text : title + ": " + text;
}

void ClipboardShare::share(const std::string& title, const std::string& text,
                           const std::string& subject) {
    RecordingShare::share(title, text, subject);
    const std::string m = message(title, text);
    // Cleared first, so a failed copy after a successful one does not still report success.
    copied_ = false;
    if (SDL_SetClipboardText(m.c_str()) != 0) {
        engine::Log::warning("share: the clipboard is not available (", SDL_GetError(),
                             "); the message was: ", m);
        return;
    }
    copied_ = true;
    engine::Log::info("share: copied to the clipboard: ", m);
}

void DesktopApp::keepScreenOn(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

std::string DesktopApp::systemLanguage() const {
    return engine::languageNameOfLocale(preferredLocale());
}

std::string preferredLocale() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string first;
        // SDL ends the list with an entry whose language is null, so an empty list stops here.
        if (locales[0].language) {
            first = locales[0].language;
            if (locales[0].country) first += std::string("_") + locales[0].country;
        }
        // The strings belong to this one allocation, so first must hold its copy by now.
        SDL_free(locales);
        if (!first.empty()) return first;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to nothing counts as unset; otherwise the value returns whole,
        // "es_ES.UTF-8" with its suffix.
        if (v && *v) return v;
    }
    return {};
}

void installDesktopServices(engine::World& world) {
    engine::Services& s = world.services();
    s.app = std::make_unique<DesktopApp>(world);
    s.share = std::make_unique<ClipboardShare>();
    s.links = std::make_unique<DesktopLinks>();
    if (!world.dataDir().empty())
        s.analytics =
            std::make_unique<engine::LocalFileAnalytics>(world.dataDir() / "analytics.jsonl");
}

}  // namespace platform::sdl

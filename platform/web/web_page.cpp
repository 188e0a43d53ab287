// The game's side of the page: storage copies, the first frame, the end, and the page's hooks.
#include "platform/web/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/files.h"
#include "engine/core/world.h"
#include "engine/testing/dump.h"

namespace platform::web {

namespace {
engine::World* pageWorld = nullptr;
double lastFrameCost = 0;
}  // namespace

void installBrowserStorage() {
    engine::setFileWrittenObserver([](const std::filesystem::path&) {
        EM_ASM({
            if (Module.mindoraStore) Module.mindoraStore();
        });
    });
}

void setPageWorld(engine::World* world) {
    pageWorld = world;
}

void firstFrameShown() {
    EM_ASM({
        if (Module.mindoraFirstFrame) Module.mindoraFirstFrame();
    });
}

void sceneShown(const std::string& name) {
    EM_ASM(
        {
            if (Module.mindoraSceneShown) Module.mindoraSceneShown(UTF8ToString($0));
        },
        name.c_str());
}

void frameCost(double milliseconds) {
    lastFrameCost = milliseconds;
}

void voiceLanguage(const char* language) {
    static std::string asked;
    if (asked == language) return;
    asked = language;
    const std::string folder = (engine::SoundBank::global().voiceFolder() / language).string();
    EM_ASM(
        {
            if (Module.mindoraVoice) Module.mindoraVoice(UTF8ToString($0), UTF8ToString($1));
        },
        language, folder.c_str());
}

void startFailed() {
    EM_ASM({
        if (Module.mindoraFailed) Module.mindoraFailed();
    });
}

void gameEnded() {
    EM_ASM({
        if (Module.mindoraEnded) Module.mindoraEnded();
    });
}

}  // namespace platform::web

extern "C" {

// The browser's back button: the same back key as Escape, through SDL's own queue so it
// arrives in order with the other input.
EMSCRIPTEN_KEEPALIVE void mindora_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
}

// The page is being hidden or left: pending settings are written (and so copied) now.
EMSCRIPTEN_KEEPALIVE void mindora_flush() {
    if (platform::web::pageWorld) platform::web::pageWorld->settings().flush();
}

// The game's own time in the last frame, in milliseconds (the rest of a frame is the browser's).
EMSCRIPTEN_KEEPALIVE double mindora_frame_cost() {
    return platform::web::lastFrameCost;
}

// The page has put a language's voice lines in its folder.
EMSCRIPTEN_KEEPALIVE void mindora_voice_arrived(const char* language) {
    engine::SoundBank::global().voiceBankChanged(language);
}

// The voice line speaking now or waiting to ("voice/pt/game2"), "" when quiet (for tests).
EMSCRIPTEN_KEEPALIVE const char* mindora_speaking() {
    static std::string name;
    const auto* audio = platform::web::pageWorld
                            ? platform::web::pageWorld->system<engine::AudioSystem>()
                            : nullptr;
    name = audio ? audio->speaking() : std::string();
    return name.c_str();
}

// The scene as the headless dump writes it (for tests driving the page); valid until the next
// call. "{}" when no game runs.
EMSCRIPTEN_KEEPALIVE const char* mindora_dump() {
    static std::string text;
    text = platform::web::pageWorld ? engine::dumpWorldJson(*platform::web::pageWorld) : "{}";
    return text.c_str();
}
}

// The frame loop in a web page: one frame per animation frame of the browser. Quitting ends the
// world (its files are written and stored) and the page shows its "play again" screen.
#include "app/browser_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/run_modes.h"
#include "engine/core/session.h"
#include "platform/web/web_page.h"
#include "shell/voice.h"

namespace {

struct BrowserRun {
    AppOptions options;
    std::unique_ptr<WindowGame> game;
    double last = 0;
    long long frames = 0;
    std::string scene;  // the scene of the last frame drawn
};

void end(BrowserRun* run) {
    emscripten_cancel_main_loop();
    finishWindowGame(*run->game, run->options);
    platform::web::setPageWorld(nullptr);
    delete run;  // the world goes before the window, as on the desktop
    platform::web::gameEnded();
}

void frame(void* arg) {
    auto* run = static_cast<BrowserRun*>(arg);
    engine::World& world = *run->game->world;
    const AppOptions& o = run->options;
    if (world.quitRequested() || (o.frames && run->frames >= *o.frames) ||
        (o.seconds && world.time() >= *o.seconds)) {
        end(run);
        return;
    }
    const double now = emscripten_get_now();
    // A hidden tab gets no frames: coming back is one slow frame, not a burst.
    const double dt = run->last > 0 ? std::min(0.1, (now - run->last) / 1000.0) : 1.0 / 60;
    run->last = now;
    world.frame(dt);
    platform::web::frameCost(emscripten_get_now() - now);
    if (++run->frames == 1) platform::web::firstFrameShown();
    platform::web::voiceLanguage(voice::languageFolder(engine::session().language));
    if (world.activeSceneName() != run->scene) {
        run->scene = world.activeSceneName();
        platform::web::sceneShown(run->scene);
    }
}

}  // namespace

int runBrowser(const AppOptions& options) {
    platform::web::installBrowserStorage();
    auto run = std::make_unique<BrowserRun>();
    run->options = options;
    int status = 0;
    run->game = openWindowGame(options, status);
    if (!run->game) {
        platform::web::startFailed();  // the page says so rather than loading forever
        return status;
    }
    platform::web::setPageWorld(run->game->world.get());
    // 0: at the browser's own frame rate (requestAnimationFrame); main returns and the page's
    // runtime lives on.
    emscripten_set_main_loop_arg(frame, run.release(), 0, false);
    return 0;
}

// The two ways the game runs: headless fixed-step frames, or a desktop window.
#include "app/run_modes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/script_run.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/dump.h"
#include "engine/testing/monkey.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui_system.h"
#include "engine/world2d/world_graphics.h"
#include "games/word_search/async_task.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_paths.h"
#include "platform/sdl/sdl_services.h"
#include "shell/house_adverts.h"
#include "shell/play_statistics.h"

namespace {

// The application id of the launcher entry, the metadata and the icon (packaging/linux/).
constexpr const char* kAppId = "com.vantoli.mindora";

// Creates the --data-dir folder up front, so a folder that cannot be made is a clear error.
bool makeDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "mindora: --data-dir %s cannot be created: %s\n", dir.string().c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}

// An output that can never be written is found before the run, not after it.
bool outputsWritable(const AppOptions& o) {
    std::error_code ec;
    for (const auto& [flag, path] : {std::pair{"--dump", &o.dump}, {"--screenshot", &o.screenshot}})
        if (!path->empty() && std::filesystem::is_directory(*path, ec)) {
            std::fprintf(stderr, "mindora: %s %s is a folder, not a file\n", flag,
                         path->string().c_str());
            return false;
        }
    return true;
}

bool writeScreenshot(engine::World& world, const AppOptions& o) {
    const engine::Vec2 size = engine::Display::of(world)->size();
    auto r = engine::makeOffscreenRenderer(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!r) {
        engine::Log::error("screenshot: no offscreen renderer");
        return false;
    }
    engine::Display::of(world)->drawWith(world, *r);
    if (!r->savePng(o.screenshot)) return false;
    engine::Log::info("screenshot written to ", o.screenshot.string());
    return true;
}

}  // namespace

int runHeadless(const AppOptions& o) {
    // A bad script is found before anything runs.
    std::vector<engine::ScriptAction> actions;
    if (!o.script.empty()) {
        std::string error;
        auto parsed = loadScriptFile(o, error);
        if (!parsed) {
            std::fprintf(stderr, "mindora: %s\n", error.c_str());
            return 2;
        }
        actions = std::move(*parsed);
    }
    if (!o.dataDir.empty() && !makeDataDir(o.dataDir)) return 2;
    if (!outputsWritable(o)) return 2;

    engine::SceneRunner::Options ro;
    ro.seed = o.seed;
    ro.dt = o.dt;
    ro.dataDir = o.dataDir;  // empty: a temporary folder, removed at the end
    ro.quiet = false;
    ro.screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
    engine::SceneRunner runner(ro);
    engine::AudioSystem::installRecorder(runner.world());  // sounds are listed, not played
    installHouseAdverts(runner.world());  // the advert a player would see, closable by a script
    // Word-search boards arrive the frame after they are asked for, so a seed replays exactly.
    WordSearch::AsyncTask::waitForResult = true;
    applySessionChoices(runner.world(), o);
    play_stats::tidyOnStart(runner.world());
    if (!runner.load(o.scene)) return 1;
    bool ok = true;
    if (o.monkey) {
        engine::MonkeyOptions mo;
        mo.events = *o.monkey;
        mo.seed = o.seed;
        const engine::MonkeyReport report = engine::runMonkey(runner, mo);
        std::fputs(report.summary().c_str(), stdout);
        std::fflush(stdout);
        ok = report.errorLines == 0;
    } else {
        ok = playHeadless(runner, o, actions);
    }
    if (!o.screenshot.empty()) {
        if (runner.screenshot(o.screenshot))
            engine::Log::info("screenshot written to ", o.screenshot.string());
        else
            ok = false;
    }
    if (!o.dump.empty()) ok = engine::writeWorldDump(runner.world(), o.dump) && ok;
    return ok ? 0 : 1;
}

std::unique_ptr<WindowGame> openWindowGame(const AppOptions& o, int& status) {
    status = 1;
    auto game = std::make_unique<WindowGame>();
    game->window = platform::sdl::Window::open(o.width, o.height, "Mindora", kAppId);
    if (!game->window) return nullptr;
    game->window->setIcon(engine::AssetPaths::defaults().source / "icon" /
                          (std::string(kAppId) + ".svg"));
    engine::World::Options wo;
    wo.seed = o.seed;
    wo.dataDir = o.dataDir.empty() ? platform::sdl::userDataFolder() : o.dataDir;
    status = 2;
    if (!o.dataDir.empty() && !makeDataDir(o.dataDir)) return nullptr;
    if (!outputsWritable(o)) return nullptr;
    status = 1;
    game->world = std::make_unique<engine::World>(wo);
    engine::World& world = *game->world;
    engine::installWorldSpace(world);
    engine::installUi(world);
    game->window->attach(world);
    platform::sdl::installAudio(world);  // no device: one log line, then silence
    platform::sdl::installDesktopServices(world);
    installHouseAdverts(world);
    applySessionChoices(world, o);
    play_stats::tidyOnStart(world);
    world.loadScene(o.scene);
    world.applyPendingLoad();
    if (world.activeSceneName() != o.scene) return nullptr;
    status = 0;
    return game;
}

int finishWindowGame(WindowGame& game, const AppOptions& o) {
    bool ok = true;
    if (!o.screenshot.empty()) ok = writeScreenshot(*game.world, o);
    if (!o.dump.empty()) ok = engine::writeWorldDump(*game.world, o.dump) && ok;
    return ok ? 0 : 1;
}

int runWindow(const AppOptions& o) {
    int status = 0;
    std::unique_ptr<WindowGame> game = openWindowGame(o, status);
    if (!game) return status;
    engine::World& world = *game->world;

    using Clock = std::chrono::steady_clock;
    const auto frameBudget = std::chrono::microseconds(16667);
    auto last = Clock::now();
    long long frames = 0;
    while (!world.quitRequested()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && world.time() >= *o.seconds) break;
        const auto now = Clock::now();
        // A stall (a dragged window, a debugger) becomes one slow frame, not a burst.
        const double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        world.frame(dt);
        ++frames;
        // Without vsync (the software renderer) keep to about 60 frames a second.
        if (!game->window->accelerated()) {
            const auto spent = Clock::now() - now;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    return finishWindowGame(*game, o);
}

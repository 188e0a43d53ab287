// Headless scene runner.
#include "engine/testing/scene_runner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/input/key_input.h"
#include "engine/input/touch_input.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/world2d/world_graphics.h"

namespace engine {

// Owns one World and a hand-driven clock and steps both by a fixed amount, so game time moves only
// when a frame is asked for. Input calls queue events with the world's TouchInput or KeyInput and
// the next frame delivers them; click, press, drag and release all end in the touch calls. The
// offscreen renderer is made at the first screenshot, after which the Display refers to its text
// measurer, a link that resizing and destruction must undo in the right order.
SceneRunner::SceneRunner() : SceneRunner(Options{}) {}

SceneRunner::SceneRunner(Options options) : options_(std::move(options)) {
    session() = {options_.difficulty, options_.language};
    Log::clearCaptured();
    Log::setQuiet(options_.quiet);
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        // A TMPDIR that names no folder must not end the run: it goes on storing nothing.
        std::error_code ec;
        const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        std::string tmpl = (tmp / "mindora-run-XXXXXX").string();
        // mkdtemp fills in the X's inside tmpl itself and returns that same buffer, so the path is
        // copied into dataDir_ before tmpl goes away.
        if (char* made = ec ? nullptr : ::mkdtemp(tmpl.data())) {
            dataDir_ = made;
            // Only a folder made here is marked as owned; one passed in through the options
            // survives the runner.
            ownsDataDir_ = true;
        } else {
            Log::warning("runner: no temporary data folder (",
                         ec ? ec.message() : std::string(std::strerror(errno)),
                         "); settings are not stored");
        }
    }
    World::Options wo;
    wo.seed = options_.seed;
    wo.dataDir = dataDir_;
    // The world gets a pointer to clock_, which is declared before world_ and so outlives it.
    wo.clock = &clock_;
    world_ = std::make_unique<World>(wo);
    installWorldSpace(*world_);
    installUi(*world_);
    world_->system<Display>()->setSize(options_.screenSize);
}

SceneRunner::~SceneRunner() {
    // The world goes first because its Display may still refer to the renderer's text measurer,
    // and the folder goes last, once the world using it is gone.
    world_.reset();
    offscreen_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Log::setQuiet(false);
}

void SceneRunner::resize(Vec2 screenSize) {
    options_.screenSize = screenSize;
    Display& display = *world_->system<Display>();
    display.setSize(screenSize);
    // Screenshots follow the new size: the offscreen target is made again at the next one.
    if (offscreen_) {
        // Assigning the new renderer destroys the old one, so the Display must let go of its
        // measurer first. If no renderer can be made, the measurer stays unset and the next
        // screenshot tries again.
        display.setTextMeasurer(nullptr);
        offscreen_ =
            makeOffscreenRenderer(static_cast<int>(screenSize.x), static_cast<int>(screenSize.y));
        if (offscreen_) display.setTextMeasurer(&offscreen_->textMeasurer());
    }
}

bool SceneRunner::load(const std::string& name) {
    if (!SceneRegistry::has(name)) {
        // An unknown name still goes to the world, which logs the error.
        world_->loadScene(name);
        world_->applyPendingLoad();
        return false;
    }
    world_->loadScene(name);
    world_->applyPendingLoad();
    return true;
}

void SceneRunner::frame() {
    // The clock takes milliseconds: a step of 1/60 s adds about 16.67.
    clock_.advance(options_.dt * 1000.0);
    world_->frame(options_.dt);
}

void SceneRunner::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void SceneRunner::seconds(double s) {
    // At 60 steps a second, 0.51 s is 30.6 steps and runs 31 frames. The tiny subtraction keeps a
    // quotient that rounding left just above 30 from costing an extra frame.
    frames(static_cast<int>(std::ceil(s / options_.dt - 1e-9)));
}

TouchInput& SceneRunner::touches() {
    return *world_->system<TouchInput>();
}

KeyInput& SceneRunner::keys() {
    return *world_->system<KeyInput>();
}

bool SceneRunner::key(std::string_view name, bool runFrame) {
    const std::optional<Key> k = keyFromName(name);
    if (!k) {
        Log::error("key: no key named \"", name, "\" (known: escape, back)");
        return false;
    }
    keys().push(*k);
    if (runFrame) frame();
    return true;
}

UiSystem& SceneRunner::ui() {
    return *world_->system<UiSystem>();
}

void SceneRunner::touchBegin(Vec2 point, int finger, bool runFrame) {
    touches().pushDown(finger, point);
    if (runFrame) frame();
}

void SceneRunner::touchMove(Vec2 point, int finger, bool runFrame) {
    touches().pushMove(finger, point);
    if (runFrame) frame();
}

void SceneRunner::touchEnd(Vec2 point, int finger, bool runFrame) {
    touches().pushUp(finger, point);
    if (runFrame) frame();
}

void SceneRunner::press(Vec2 point, bool runFrame) {
    touchBegin(point, 0, runFrame);
}

void SceneRunner::drag(Vec2 point, bool runFrame) {
    touchMove(point, 0, runFrame);
}

void SceneRunner::release(Vec2 point, bool runFrame) {
    touchEnd(point, 0, runFrame);
}

std::optional<Vec2> SceneRunner::centreOf(std::string_view path) {
    SceneObject* o = find(path);
    if (!o || !o->rect()) return std::nullopt;
    ui().layoutNow(*world_);
    return o->rect()->worldCenter();
}

bool SceneRunner::click(std::string_view path) {
    const std::optional<Vec2> at = centreOf(path);
    if (!at) {
        Log::error("click: no UI object at \"", path, "\"");
        return false;
    }
    // The touch goes to a point, not to the object, so true means only that it was sent; something
    // covering the centre may take it.
    press(*at);
    release(*at);
    return true;
}

bool SceneRunner::screenshot(const std::filesystem::path& png) {
    Display& display = *world_->system<Display>();
    if (!offscreen_) {
        const Vec2 size = display.size();
        offscreen_ = makeOffscreenRenderer(static_cast<int>(size.x), static_cast<int>(size.y));
        if (!offscreen_) {
            Log::error("screenshot: no offscreen renderer (the platform installs one)");
            return false;
        }
        display.setTextMeasurer(&offscreen_->textMeasurer());
    }
    display.drawWith(*world_, *offscreen_);
    return offscreen_->savePng(png);
}

}  // namespace engine

// Headless scene runner: loads a scene with a seed and a data folder and steps it at a fixed rate.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/session.h"
#include "engine/core/world.h"

namespace engine {

class OffscreenRenderer;
class KeyInput;
class TouchInput;
class UiSystem;

class SceneRunner {
  public:
    struct Options {
        uint32_t seed = 1;
        double dt = 1.0 / 60.0;
        // Empty: a fresh temporary folder, removed with the runner.
        std::filesystem::path dataDir;
        // Keep log lines off stderr (they are still captured).
        bool quiet = true;
        // The screen the scene is laid out for, in pixels.
        Vec2 screenSize{1280, 720};
        // The session the scenes are built for, as a new process starts it or the menu chose
        // it; every runner sets it, so no run inherits another's.
        int difficulty = 1;
        int language = 1;
    };

    SceneRunner();
    explicit SceneRunner(Options options);
    ~SceneRunner();
    SceneRunner(const SceneRunner&) = delete;
    SceneRunner& operator=(const SceneRunner&) = delete;

    World& world() { return *world_; }
    ManualClock& clock() { return clock_; }
    double dt() const { return options_.dt; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Loads a scene at once; false (with the world's error line) when it is not registered.
    bool load(const std::string& name);

    // A new screen size, as a window resize or a rotation gives it; the next layout pass
    // re-lays every canvas.
    void resize(Vec2 screenSize);

    // One frame at the fixed step; the wall clock advances with it.
    void frame();
    void frames(int n);
    // As many frames as make up `s` seconds (rounded up).
    void seconds(double s);

    SceneObject* find(std::string_view path) const { return world_->find(path); }
    template <class T>
    T* component(std::string_view path) const {
        SceneObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Input, in screen pixels (y up, origin bottom-left). Each call queues one finger event
    // and runs a frame, so its effect is there on return; with runFrame false it only queues,
    // to put several fingers into one frame (the next frame() delivers them). A finger
    // changes phase once per frame, so queued events of one finger spread over frames.
    // press, drag and release use finger 0, the pointer.
    void press(Vec2 point, bool runFrame = true);
    void drag(Vec2 point, bool runFrame = true);
    void release(Vec2 point, bool runFrame = true);
    void touchBegin(Vec2 point, int finger, bool runFrame = true);
    void touchMove(Vec2 point, int finger, bool runFrame = true);
    void touchEnd(Vec2 point, int finger, bool runFrame = true);
    // Presses a key by name ("escape" or "back": the back key) and, with runFrame, runs a
    // frame. False, with an error line, for a name the engine does not know.
    bool key(std::string_view name, bool runFrame = true);
    // Press and release at the centre of the object's rectangle (two frames). False, with an
    // error line, when there is no such object or it has no rectangle.
    bool click(std::string_view path);
    // The centre of an object's rectangle in screen pixels after a layout pass (nullopt when
    // the object or its rectangle is missing).
    std::optional<Vec2> centreOf(std::string_view path);

    // Lays out and draws the current frame into a PNG with the platform's offscreen renderer
    // (see setOffscreenRendererFactory); false, logged, when there is none or writing fails.
    // From the first screenshot on, text is measured with the platform's fonts.
    bool screenshot(const std::filesystem::path& png);

    TouchInput& touches();
    KeyInput& keys();
    UiSystem& ui();

    std::vector<LogLine> log() const { return Log::captured(); }
    bool logged(std::string_view fragment) const { return Log::contains(fragment); }

  private:
    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    ManualClock clock_;
    std::unique_ptr<World> world_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
};

}  // namespace engine

// Helpers for game scene tests: start a scene at a difficulty and language, run to a time or
// until something holds, tap an object by path, and read the sounds played and what is shown.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/testing/scene_runner.h"

namespace game_test {

struct Start {
    std::string scene;
    int difficulty = 1;
    uint32_t seed = 1;
    engine::Vec2 screen{1280, 720};
    int language = 1;
    std::filesystem::path dataDir = {};  // empty: nothing is stored
};

// The screen shapes a board is laid out for (16:9, 4:3, 20:9 at two sizes), and resizes from
// one to another in the middle of a run: `from` is the screen a game starts on, `to` the one
// it is resized to (the same for no resize).
struct ScreenChange {
    engine::Vec2 from, to;
};
inline constexpr ScreenChange kScreenChanges[] = {
    {{1280, 720}, {1280, 720}},   {{1024, 768}, {1024, 768}}, {{1600, 720}, {1600, 720}},
    {{2400, 1080}, {2400, 1080}}, {{1280, 720}, {1024, 768}}, {{1024, 768}, {1600, 720}}};
inline std::string describe(const ScreenChange& c) {
    auto size = [](engine::Vec2 v) {
        return std::to_string(static_cast<int>(v.x)) + "x" + std::to_string(static_cast<int>(v.y));
    };
    return size(c.from) + " -> " + size(c.to);
}

// One game run. start() may be called again for a fresh run (the previous one ends first).
class GameRun {
  public:
    // Builds the runner with the session's choices, records sounds, loads the scene and runs
    // its first frame (so every start() has run). False when the scene is not registered.
    bool start(const Start& s) {
        runner_.reset();
        engine::SceneRunner::Options o;
        o.seed = s.seed;
        o.screenSize = s.screen;
        o.difficulty = s.difficulty;
        o.language = s.language;
        o.dataDir = s.dataDir;
        runner_ = std::make_unique<engine::SceneRunner>(o);
        sounds_ = engine::AudioSystem::installRecorder(runner_->world());
        if (!runner_->load(s.scene)) return false;
        runner_->frame();
        return true;
    }

    engine::SceneRunner& runner() { return *runner_; }
    engine::World& world() { return runner_->world(); }
    engine::RecordingAudioBackend& sounds() { return *sounds_; }
    double now() const { return runner_->world().time(); }
    double dt() const { return runner_->dt(); }

    template <class T>
    T* component(std::string_view path) const {
        return runner_->component<T>(path);
    }
    engine::SceneObject* find(std::string_view path) const { return runner_->find(path); }

    // Frames until the world's time reaches `t` (seconds since the scene started).
    void runUntil(double t) {
        while (now() < t - 1e-9) runner_->frame();
    }
    void runFor(double seconds) { runUntil(now() + seconds); }
    // Frames until `done` holds (checked before each frame) or `maxSeconds` pass; whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = now() + maxSeconds;
        while (!done()) {
            if (now() >= end - 1e-9) return false;
            runner_->frame();
        }
        return true;
    }

    // A finger's press and release on the object's centre (two frames).
    bool tap(std::string_view path) { return runner_->click(path); }

    // How often a clip has played; when its first play after `from` came (strictly later), relative
    // to `from`
    // (-1: not played), with its volume.
    int played(const std::string& clip) const { return sounds_->count(clip); }
    double playedAt(const std::string& clip, double from, float* volume = nullptr) const {
        for (const engine::SoundEvent& e : sounds_->played())
            if (e.clip == clip && e.time > from) {
                if (volume) *volume = e.volume;
                return e.time - from;
            }
        return -1;
    }

    // Whether the object is shown (itself and every parent active) once the clock reaches `t`.
    bool activeAt(std::string_view path, double t) {
        runUntil(t);
        engine::SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }

  private:
    std::unique_ptr<engine::SceneRunner> runner_;
    engine::RecordingAudioBackend* sounds_ = nullptr;
};

}  // namespace game_test

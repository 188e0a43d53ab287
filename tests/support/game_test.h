// Helpers for game scene tests: start a scene at a difficulty and language, run to a time or
// until something holds, tap an object by path, read the sounds played and what is shown, and
// check a board against the screen shapes it is laid out for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui_rect.h"

namespace game_test {

struct Start {
    std::string scene;
    int difficulty = 1;
    uint32_t seed = 1;
    engine::Vec2 screen{1280, 720};
    int language = 1;
    std::filesystem::path dataDir = {};  // empty: nothing is stored
    double dt = 1.0 / 60.0;              // seconds a frame
    // Runs after the scene is built and before its first frame (so before any start()).
    std::function<void(engine::SceneRunner&)> beforeFirstFrame;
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

// Every change of kScreenChanges, then a game's own, with no change listed twice.
inline std::vector<ScreenChange> screenChangesWith(std::initializer_list<ScreenChange> own) {
    std::vector<ScreenChange> all(std::begin(kScreenChanges), std::end(kScreenChanges));
    for (const ScreenChange& c : own) {
        bool seen = false;
        for (const ScreenChange& a : all)
            seen = seen || (a.from.x == c.from.x && a.from.y == c.from.y && a.to.x == c.to.x &&
                            a.to.y == c.to.y);
        if (!seen) all.push_back(c);
    }
    return all;
}

// What a laid-out board keeps to on a screen of `screen` pixels (720 canvas units high).
struct Fit {
    std::string area;                    // the board's box, on screen, holding every target
                                         // (empty: the screen itself)
    std::vector<std::string> keepClear;  // boxes the area and the targets must not overlap
    float minUnits = 0;                  // the targets' smallest side, in canvas units
    float slack = 0;                     // pixels a target may pass the area's edge by
};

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
        o.dt = s.dt;
        runner_ = std::make_unique<engine::SceneRunner>(o);
        sounds_ = engine::AudioSystem::installRecorder(runner_->world());
        if (!runner_->load(s.scene)) return false;
        if (s.beforeFirstFrame) s.beforeFirstFrame(*runner_);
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

// Checks the board against `fit`; call it through ASSERT_NO_FATAL_FAILURE.
inline void expectBoardFits(GameRun& run, engine::Vec2 screen,
                            const std::vector<engine::SceneObject*>& targets, const Fit& fit) {
    using Box = std::array<engine::Vec2, 4>;
    auto apart = [](const Box& a, const Box& b) {
        return a[2].x <= b[0].x || a[0].x >= b[2].x || a[2].y <= b[0].y || a[0].y >= b[2].y;
    };
    std::vector<std::pair<std::string, Box>> keepClear;
    for (const std::string& path : fit.keepClear) {
        engine::SceneObject* o = run.find(path);
        ASSERT_NE(o, nullptr) << path;
        keepClear.emplace_back(path, o->rect()->worldCorners());
    }
    Box area{engine::Vec2{0, 0}, engine::Vec2{0, screen.y}, screen, engine::Vec2{screen.x, 0}};
    if (!fit.area.empty()) {
        engine::SceneObject* o = run.find(fit.area);
        ASSERT_NE(o, nullptr) << fit.area;
        area = o->rect()->worldCorners();
        EXPECT_GE(area[0].x, 0) << fit.area;
        EXPECT_GE(area[0].y, 0) << fit.area;
        EXPECT_LE(area[2].x, screen.x + 1e-3f) << fit.area;
        EXPECT_LE(area[2].y, screen.y + 1e-3f) << fit.area;
        for (const auto& [path, box] : keepClear)
            EXPECT_TRUE(apart(area, box)) << fit.area << " overlaps " << path;
    }
    const float unit = screen.y / 720;  // pixels per canvas unit
    const float e = fit.slack;
    for (engine::SceneObject* t : targets) {
        const Box r = t->rect()->worldCorners();
        EXPECT_TRUE(r[0].x >= area[0].x - e && r[2].x <= area[2].x + e && r[0].y >= area[0].y - e &&
                    r[2].y <= area[2].y + e)
            << t->name() << " leaves " << (fit.area.empty() ? "the screen" : fit.area);
        for (const auto& [path, box] : keepClear)
            EXPECT_TRUE(apart(r, box)) << t->name() << " overlaps " << path;
        EXPECT_GE(std::min(r[2].x - r[0].x, r[2].y - r[0].y) / unit, fit.minUnits) << t->name();
    }
}

}  // namespace game_test

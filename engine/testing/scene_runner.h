// Headless scene runner: loads a scene with a seed and a data folder and steps it at a fixed rate.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

class SceneRunner {
  public:
    struct Options {
        uint32_t seed = 1;
        double dt = 1.0 / 60.0;
        // Empty: a fresh temporary folder, removed with the runner.
        std::filesystem::path dataDir;
        // Keep log lines off stderr (they are still captured).
        bool quiet = true;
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

    const std::vector<LogLine>& log() const { return Log::captured(); }
    bool logged(std::string_view fragment) const { return Log::contains(fragment); }

  private:
    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    ManualClock clock_;
    std::unique_ptr<World> world_;
};

}  // namespace engine

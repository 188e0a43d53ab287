// Headless scene runner.
#include "engine/testing/scene_runner.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

SceneRunner::SceneRunner() : SceneRunner(Options{}) {}

SceneRunner::SceneRunner(Options options) : options_(std::move(options)) {
    Log::clearCaptured();
    Log::setQuiet(options_.quiet);
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mindora-run-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) {
            dataDir_ = made;
            ownsDataDir_ = true;
        }
    }
    World::Options wo;
    wo.seed = options_.seed;
    wo.dataDir = dataDir_;
    wo.clock = &clock_;
    world_ = std::make_unique<World>(wo);
}

SceneRunner::~SceneRunner() {
    world_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Log::setQuiet(false);
}

bool SceneRunner::load(const std::string& name) {
    if (!SceneRegistry::has(name)) {
        world_->loadScene(name);
        world_->applyPendingLoad();
        return false;
    }
    world_->loadScene(name);
    world_->applyPendingLoad();
    return true;
}

void SceneRunner::frame() {
    clock_.advance(options_.dt * 1000.0);
    world_->frame(options_.dt);
}

void SceneRunner::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void SceneRunner::seconds(double s) {
    frames(static_cast<int>(std::ceil(s / options_.dt - 1e-9)));
}

}  // namespace engine

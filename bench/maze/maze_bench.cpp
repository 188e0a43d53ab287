// Frame cost of the hard maze (25 x 18 cells with their walls, trail pieces and triggers): the
// scene's build and first frame, frames at rest, and frames with a finger dragging the ball.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/testing/scene_runner.h"
#include "engine/ui/ui_rect.h"
#include "games/maze/game9_maze.h"

using namespace engine;

namespace {

std::unique_ptr<SceneRunner> hardMaze() {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game9_Maze");
    runner->frame();
    return runner;
}

void BM_HardMazeBuildAndFirstFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hardMaze());
}
BENCHMARK(BM_HardMazeBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_HardMazeFrameAtRest(benchmark::State& state) {
    auto runner = hardMaze();
    runner->frames(30);
    for (auto _ : state) runner->frame();
}
BENCHMARK(BM_HardMazeFrameAtRest)->Unit(benchmark::kMicrosecond);

// A finger circling over the board: the ball keeps moving, hitting walls and crossing cells.
void BM_HardMazeFrameDragging(benchmark::State& state) {
    auto runner = hardMaze();
    auto* game = runner->component<Game9_Maze>("Game9_Maze");
    const Vec2 c = game->ball->rect()->worldCenter();
    runner->touchBegin(c, 1);
    long long frame = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(frame++) * 0.05f;
        runner->touchMove({c.x + 120 * std::cos(a), c.y + 120 * std::sin(a)}, 1);
    }
}
BENCHMARK(BM_HardMazeFrameDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

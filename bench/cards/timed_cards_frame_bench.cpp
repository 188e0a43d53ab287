// Frame cost of the biggest boards of memory pattern and shapes (7 × 5 cards each) in the
// headless runner: memory pattern while the clock runs over covered cards, shapes with all 35
// pictures turning, and both drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "games/cards/game10_memory2.h"
#include "games/cards/game7_shapes.h"
#ifdef MINDORA_BENCH_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#endif

using namespace engine;

namespace {

// The hard board of a scene, run to the moment it is played.
std::unique_ptr<SceneRunner> hardBoard(const std::string& scene, double seconds) {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load(scene);
    runner->seconds(seconds);
    return runner;
}

// Frames of a running round; a round is restarted before its clock runs out (25 s), so every
// measured frame is one of play.
template <class Game>
void runRounds(benchmark::State& state, const std::string& scene, double playableAt) {
    auto runner = hardBoard(scene, playableAt);
    long long frames = 0;
    for (auto _ : state) {
        if (++frames % 1200 == 0) {  // 20 s of play
            state.PauseTiming();
            runner = hardBoard(scene, playableAt);
            state.ResumeTiming();
        }
        runner->frame();
    }
    state.counters["cards"] = static_cast<double>(runner->component<Game>(scene)->cartas().size());
}

void BM_MemoryPatternHardBoardPlaying(benchmark::State& state) {
    runRounds<Game10_Memory2>(state, "Game10_Memory2", 8.5);
}
BENCHMARK(BM_MemoryPatternHardBoardPlaying)->Unit(benchmark::kMicrosecond);

void BM_ShapesHardBoardTurning(benchmark::State& state) {
    runRounds<Game7_Shapes>(state, "Game7_Shapes", 0.1);
}
BENCHMARK(BM_ShapesHardBoardTurning)->Unit(benchmark::kMicrosecond);

#ifdef MINDORA_BENCH_SDL
// The frame plus its drawing into a 1280 x 720 software surface (no PNG written): an upper
// bound for a window without a GPU.
void drawnInSoftware(benchmark::State& state, const std::string& scene, double playableAt) {
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    auto runner = hardBoard(scene, playableAt);
    auto target = makeOffscreenRenderer(1280, 720);
    if (!target) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    long long frames = 0;
    for (auto _ : state) {
        if (++frames % 1200 == 0) {
            state.PauseTiming();
            runner = hardBoard(scene, playableAt);
            state.ResumeTiming();
        }
        runner->frame();
        runner->world().system<Display>()->drawWith(runner->world(), *target);
    }
}

void BM_MemoryPatternHardBoardDrawnInSoftware(benchmark::State& state) {
    drawnInSoftware(state, "Game10_Memory2", 8.5);
}
BENCHMARK(BM_MemoryPatternHardBoardDrawnInSoftware)->Unit(benchmark::kMicrosecond);

void BM_ShapesHardBoardDrawnInSoftware(benchmark::State& state) {
    drawnInSoftware(state, "Game7_Shapes", 0.1);
}
BENCHMARK(BM_ShapesHardBoardDrawnInSoftware)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

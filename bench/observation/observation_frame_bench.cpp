// Frame cost of the observation games on their hard level in the headless runner, while the
// most moves at once, and with the frame drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#ifdef MINDORA_BENCH_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#endif

using namespace engine;

namespace {

std::unique_ptr<SceneRunner> hardGame(const std::string& scene, double warmUp) {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load(scene);
    runner->seconds(warmUp);
    return runner;
}

// Frames from `from` seconds on; the scene is loaded again every `span` seconds of game time so
// each measured frame is in the same phase of the game.
void frames(benchmark::State& state, const std::string& scene, double from, double span) {
    auto runner = hardGame(scene, from);
    const int perRun = static_cast<int>(span * 60);
    int n = 0;
    for (auto _ : state) {
        if (++n == perRun) {
            state.PauseTiming();
            runner = hardGame(scene, from);
            n = 0;
            state.ResumeTiming();
        }
        runner->frame();
    }
}

// Hard cups: 20 swaps of 300 ms from 4.5 s on, every cup sliding in each.
void BM_CupsMixing(benchmark::State& state) {
    frames(state, "Game12_Cup", 4.6, 9.5);
}
BENCHMARK(BM_CupsMixing)->Unit(benchmark::kMicrosecond);

// Guess the picture: 36 cover tiles over the picture, four options, tiles going one by one.
void BM_GuessUncovering(benchmark::State& state) {
    frames(state, "Game1_Guess", 0.1, 20);
}
BENCHMARK(BM_GuessUncovering)->Unit(benchmark::kMicrosecond);

// Concentration on hard: the widest pipe, the ball sliding, the hint flashing.
void BM_ConcentrationPass(benchmark::State& state) {
    frames(state, "Game3_Concentration", 0.1, 3);
}
BENCHMARK(BM_ConcentrationPass)->Unit(benchmark::kMicrosecond);

#ifdef MINDORA_BENCH_SDL
// The frame plus its drawing into a 1280 x 720 software surface (no PNG written): an upper
// bound for a window without a GPU.
void drawn(benchmark::State& state, const std::string& scene, double from) {
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    auto runner = hardGame(scene, from);
    auto target = makeOffscreenRenderer(1280, 720);
    if (!target) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Display& display = *runner->world().system<Display>();
    for (auto _ : state) {
        runner->frame();
        display.drawWith(runner->world(), *target);
    }
}

void BM_CupsDrawnInSoftware(benchmark::State& state) {
    drawn(state, "Game12_Cup", 4.6);
}
BENCHMARK(BM_CupsDrawnInSoftware)->Unit(benchmark::kMicrosecond);

void BM_GuessDrawnInSoftware(benchmark::State& state) {
    drawn(state, "Game1_Guess", 3.0);
}
BENCHMARK(BM_GuessDrawnInSoftware)->Unit(benchmark::kMicrosecond);

void BM_ConcentrationDrawnInSoftware(benchmark::State& state) {
    drawn(state, "Game3_Concentration", 1.0);
}
BENCHMARK(BM_ConcentrationDrawnInSoftware)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
BENCHMARK_MAIN();

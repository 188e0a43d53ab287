// Frame cost of the biggest hidden-object round (hard on a 2400 x 1080 screen: the smallest gap
// on the widest board): with the clock running, while a whole round flies off under physics,
// and with the frame drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "games/hidden_objects/hog_game_controller.h"
#ifdef MINDORA_BENCH_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#endif

using namespace engine;
using HiddenObjectGame::HOGGameController;

namespace {

constexpr Vec2 kScreen{2400, 1080};

std::unique_ptr<SceneRunner> biggestRound(HOGGameController** game, Vec2 screen = kScreen) {
    SceneRunner::Options o;
    o.difficulty = 3;
    o.screenSize = screen;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game6_Find");
    runner->frame();
    *game = runner->component<HOGGameController>("Game6_Find");
    (*game)->StartTimer();
    (*game)->timeLeft = 1e9f;  // the clock runs but never times out
    runner->frames(10);
    return runner;
}

void countObjects(benchmark::State& state, const HOGGameController& game) {
    state.counters["objects"] = static_cast<double>(game.edgeTop->childCount());
}

void BM_BiggestRoundFrameClockRunning(benchmark::State& state) {
    HOGGameController* game = nullptr;
    auto runner = biggestRound(&game);
    countObjects(state, *game);
    for (auto _ : state) runner->frame();
}
BENCHMARK(BM_BiggestRoundFrameClockRunning)->Unit(benchmark::kMicrosecond);

// Every object of the round a physics body flying off; a fresh round is laid and cleared every
// three seconds of frames, so at most two rounds fly at once (as when the next round comes
// early). The laying out is part of the measured frames.
void BM_BiggestRoundFrameClearing(benchmark::State& state) {
    HOGGameController* game = nullptr;
    auto runner = biggestRound(&game);
    countObjects(state, *game);
    game->ClearObjects();
    long long frame = 0;
    for (auto _ : state) {
        if (++frame % 180 == 0) {
            game->CreateLevel();
            game->ClearObjects();
        }
        runner->frame();
    }
}
BENCHMARK(BM_BiggestRoundFrameClearing)->Unit(benchmark::kMicrosecond);

void BM_BiggestRoundLayOut(benchmark::State& state) {
    HOGGameController* game = nullptr;
    auto runner = biggestRound(&game);
    for (auto _ : state) {
        for (const auto& child : game->edgeTop->children()) runner->world().destroy(child.get());
        runner->frame();
        game->CreateLevel();
    }
    countObjects(state, *game);
}
BENCHMARK(BM_BiggestRoundLayOut)->Unit(benchmark::kMicrosecond);

#ifdef MINDORA_BENCH_SDL
// The frame plus its drawing into a software surface of the screen's size (no PNG written): an
// upper bound for a window without a GPU. Arguments: the screen's width and height; 1280 x 720
// shows hard on the common 16:9 screen for comparison with the other games.
void BM_HardRoundFrameDrawnInSoftware(benchmark::State& state) {
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    HOGGameController* game = nullptr;
    const Vec2 screen{static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
    auto runner = biggestRound(&game, screen);
    auto target = makeOffscreenRenderer(static_cast<int>(screen.x), static_cast<int>(screen.y));
    if (!target) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Display& display = *runner->world().system<Display>();
    for (auto _ : state) {
        runner->frame();
        display.drawWith(runner->world(), *target);
    }
    countObjects(state, *game);
}
BENCHMARK(BM_HardRoundFrameDrawnInSoftware)
    ->Args({2400, 1080})
    ->Args({1280, 720})
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
BENCHMARK_MAIN();

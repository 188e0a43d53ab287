// Frame cost of the hard memory board (54 cards) in the headless runner: at rest, with every
// card flipping, and with the frame drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animation.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "games/cards/game5_memory.h"
#ifdef MINDORA_BENCH_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#endif

using namespace engine;

namespace {

std::unique_ptr<SceneRunner> hardBoard() {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game5_Memory");
    runner->frame();
    return runner;
}

// Turns every card over and back, so all 108 animation players run (far more than play does).
void flipAll(const Game5_Memory& game, bool open) {
    for (SceneObject* card : game.cartas()) {
        card->find("Tapa")->getComponent<AnimationPlayer>()->play(open ? "AbrirTapa"
                                                                       : "CerrarTapa");
        card->find("Interior")
            ->getComponent<AnimationPlayer>()
            ->play(open ? "AbrirCarta" : "CerrarCarta");
    }
}

void BM_HardBoardFrameAtRest(benchmark::State& state) {
    auto runner = hardBoard();
    for (auto _ : state) runner->frame();
    state.counters["cards"] =
        static_cast<double>(runner->component<Game5_Memory>("Game5_Memory")->cartas().size());
}
BENCHMARK(BM_HardBoardFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_HardBoardFrameAllFlipping(benchmark::State& state) {
    auto runner = hardBoard();
    const auto& game = *runner->component<Game5_Memory>("Game5_Memory");
    long long frame = 0;
    bool open = false;
    for (auto _ : state) {
        if (frame++ % 20 == 0) flipAll(game, open = !open);  // a flip lasts 18 frames
        runner->frame();
    }
}
BENCHMARK(BM_HardBoardFrameAllFlipping)->Unit(benchmark::kMicrosecond);

#ifdef MINDORA_BENCH_SDL
// The frame plus its drawing into a 1280 x 720 software surface (no PNG written): an upper
// bound for a window without a GPU.
void BM_HardBoardFrameDrawnInSoftware(benchmark::State& state) {
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    auto runner = hardBoard();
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
BENCHMARK(BM_HardBoardFrameDrawnInSoftware)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
BENCHMARK_MAIN();

// Frame cost of the hard jigsaw (25 pieces) in the headless runner: at rest in play, with a
// piece dragged every frame, and drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/assets/image.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "games/cards/game8_puzzle.h"
#include "games/cards/jigsaw_cut.h"
#ifdef MINDORA_BENCH_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#endif

using namespace engine;

namespace {

std::unique_ptr<SceneRunner> hardPuzzle() {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game8_Puzzle");
    // Done before any timing starts, so the opening of the scene is not measured.
    runner->seconds(5.6);  // play has started
    return runner;
}

void BM_PuzzleHardFrameAtRest(benchmark::State& state) {
    auto runner = hardPuzzle();
    for (auto _ : state) runner->frame();
    state.counters["pieces"] =
        static_cast<double>(runner->component<Game8_Puzzle>("Game8_Puzzle")->pieces());
}
BENCHMARK(BM_PuzzleHardFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_PuzzleHardFrameDragging(benchmark::State& state) {
    auto runner = hardPuzzle();
    auto* game = runner->component<Game8_Puzzle>("Game8_Puzzle");
    // Read once, before the touch, so the path below stays fixed while the piece itself moves.
    const Vec3 p = game->cartes().back()->transform().position();
    runner->touchBegin({p.x, p.y}, 1);
    long long k = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(k++) * 0.05f;
        // Follows an ellipse centred 300 to the left of the starting point, with radii 200 and
        // 150. The first move (a = 0) goes to (p.x - 100, p.y), and x then stays between p.x - 500
        // and p.x - 100. At 0.05 radians a move, one turn takes about 126 moves. The id 1 must
        // match the one given to touchBegin.
        runner->touchMove({p.x - 300 + 200 * std::cos(a), p.y + 150 * std::sin(a)}, 1);
    }
}
BENCHMARK(BM_PuzzleHardFrameDragging)->Unit(benchmark::kMicrosecond);

// Cutting a whole board of jigsaw-shaped pieces from a 1024 × 1024 picture (scene load).
void BM_PuzzleCutBoard(benchmark::State& state) {
    // Pieces per side: 3 cuts 9 pieces per iteration and 5 cuts 25. Piece numbers run from 1 to g
    // * g, not from 0. The reported time is for the whole board, not for one piece.
    const int g = static_cast<int>(state.range(0));
    const Image picture(1024, 1024, {120, 180, 240, 255});
    for (auto _ : state)
        for (int n = 1; n <= g * g; ++n) benchmark::DoNotOptimize(jigsaw::cutPiece(picture, g, n));
}
BENCHMARK(BM_PuzzleCutBoard)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

#ifdef MINDORA_BENCH_SDL
void BM_PuzzleHardFrameDrawnInSoftware(benchmark::State& state) {
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    auto runner = hardPuzzle();
    auto target = makeOffscreenRenderer(1280, 720);
    // Without a renderer the benchmark is reported as skipped, and the return keeps the loop from
    // dereferencing null.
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
BENCHMARK(BM_PuzzleHardFrameDrawnInSoftware)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

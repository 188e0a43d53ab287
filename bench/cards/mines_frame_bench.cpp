// Frame cost of the hard mines board (26 × 14 cells): covered at rest, with every cell open
// (counts shown, fitted each layout pass), and the open board drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "games/cards/game11_mines.h"
#ifdef MINDORA_BENCH_SDL
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#endif

using namespace engine;

namespace {

// Loads the mines scene at difficulty 3 and runs 0.2 s of game time before handing it over. With
// open set, every cell, mined ones included, is given its adjacent count directly, with no click
// and no flood involved.
std::unique_ptr<SceneRunner> hardMines(bool open) {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game11_Mines");
    runner->seconds(0.2);
    if (open) {
        auto* game = runner->component<Game11_Mines>("Game11_Mines");
        for (int x = 0; x < game->COLS; ++x)
            for (int y = 0; y < game->ROWS; ++y)
                game->at(x, y)->loadTexture(game->adjacentMines(x, y));
        // Runs the first frame after the change here, so its cost stays out of the caller's timed
        // loop.
        runner->frame();
    }
    return runner;
}

void BM_MinesHardFrameCovered(benchmark::State& state) {
    auto runner = hardMines(false);
    for (auto _ : state) runner->frame();
    state.counters["cells"] =
        static_cast<double>(runner->component<Game11_Mines>("Game11_Mines")->cartas().size());
}
BENCHMARK(BM_MinesHardFrameCovered)->Unit(benchmark::kMicrosecond);

void BM_MinesHardFrameAllOpen(benchmark::State& state) {
    auto runner = hardMines(true);
    for (auto _ : state) runner->frame();
}
BENCHMARK(BM_MinesHardFrameAllOpen)->Unit(benchmark::kMicrosecond);

// The flood over a whole board with one mine in a corner: the worst click.
void BM_MinesHardFloodWholeBoard(benchmark::State& state) {
    auto runner = hardMines(false);
    auto* game = runner->component<Game11_Mines>("Game11_Mines");
    for (auto _ : state) {
        // The flood changes the board, so each iteration rebuilds the starting state with the
        // clock stopped.
        state.PauseTiming();
        for (int x = 0; x < game->COLS; ++x)
            for (int y = 0; y < game->ROWS; ++y) {
                Element* e = game->at(x, y);
                // Only the cell at (0, 0) is mined. The flood starts in the opposite corner, (25,
                // 13) on a 26 × 14 board, and has the whole board to cross.
                e->mine = x == 0 && y == 0;
                e->object().find("default")->setActive(true);
            }
        // Indexed [x][y], hence COLS outer vectors of ROWS flags. It is made anew each time
        // because flags left from one flood would mark cells as done for the next.
        std::vector<std::vector<bool>> visited(game->COLS, std::vector<bool>(game->ROWS, false));
        state.ResumeTiming();
        game->FFuncover(game->COLS - 1, game->ROWS - 1, visited);
    }
}
BENCHMARK(BM_MinesHardFloodWholeBoard)->Unit(benchmark::kMicrosecond);

#ifdef MINDORA_BENCH_SDL
void BM_MinesHardFrameDrawnInSoftware(benchmark::State& state) {
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    auto runner = hardMines(true);
    auto target = makeOffscreenRenderer(1280, 720);
    // Returning here keeps the null target from being dereferenced in the loop.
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
BENCHMARK(BM_MinesHardFrameDrawnInSoftware)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

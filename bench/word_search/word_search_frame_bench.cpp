// Frame cost of the hard word-search board (12 x 12 letters, 12 words) in the headless runner:
// at rest, and with a finger dragging the selection bar across the grid every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/testing/scene_runner.h"
#include "engine/ui/ui_rect.h"
#include "games/word_search/character_grid.h"
#include "games/word_search/word_search_controller.h"

using namespace engine;
using namespace WordSearch;

namespace {

// Times whole frames of a hard word-search board, first left alone and then with a press held and
// moving. Both benchmarks get their board from hardBoard(), which picks a category and runs frames
// until the board is active, so that setup stays outside the timed loops. The dragging benchmark
// opens one press before its loop, moves it in every iteration and releases it after the last.
constexpr const char* kCategory =
    "Canvas/PlayArea/Pages/MainScreen/Content/CategoryList/CategoryItem(Clone)[0]/Item";
constexpr const char* kLetters = "Canvas/PlayArea/Pages/GameScreen/Content/Grid/Letters";

std::unique_ptr<SceneRunner> hardBoard() {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game2_WordSearch");
    runner->seconds(1);
    runner->click(kCategory);
    auto* c = runner->component<WordSearchController>("Game2_WordSearch");
    // The cap of 300 frames ends the wait even if the board never becomes active; the runner is
    // returned in either case.
    for (int i = 0; i < 300 && c->ActiveBoardState() != BoardState::BoardActive; ++i)
        runner->frame();
    runner->seconds(1);
    return runner;
}

void BM_HardBoardFrameAtRest(benchmark::State& state) {
    auto runner = hardBoard();
    for (auto _ : state) runner->frame();
}
BENCHMARK(BM_HardBoardFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_HardBoardFrameDragging(benchmark::State& state) {
    auto runner = hardBoard();
    auto* grid = runner->component<CharacterGrid>(kLetters);
    const Vec2 from = grid->item(0, 0)->object().rect()->worldCenter();
    const Vec2 to = grid->item(11, 11)->object().rect()->worldCenter();
    runner->press(from);
    long long k = 0;
    for (auto _ : state) {
        // The drag runs along the diagonal in 60 steps and then jumps back to the start: k = 30
        // gives 0.5, k = 59 gives 59/60 and k = 60 gives 0 again.
        const float t = static_cast<float>(k++ % 60) / 60.0f;
        runner->drag(from + (to - from) * t);  // one frame each
    }
    runner->release(to);
}
BENCHMARK(BM_HardBoardFrameDragging)->Unit(benchmark::kMicrosecond);

// Laying out a board of n x n letters on the grid, whose cells come from the object pool (which
// hands out each copy in constant time). The cost per cell still grows with n: moving each cell
// under the grid and to the end of its siblings searches and shifts the siblings' list. The
// game's boards are at most 12 x 12 (a larger one in the save file is refused).
void BM_BoardOfNByNOnTheGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto runner = hardBoard();
    auto* c = runner->component<WordSearchController>("Game2_WordSearch");
    Board b;
    b.rowSize = b.columnSize = n;
    b.boardCharacters.assign(static_cast<size_t>(n), std::vector<Letter>(static_cast<size_t>(n), u'a'));
    b.usedWords = {u"aaa"};
    b.wordPlacements = {{u"aaa", {0, 0}, 0, 1}};
    for (auto _ : state) c->SetActiveBoard(b);
    state.counters["cells"] = n * n;
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardOfNByNOnTheGrid)->Arg(12)->Arg(50)->Arg(100)->Arg(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

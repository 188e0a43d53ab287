// The completion solver on hard boards (the puzzle alone, half filled, and a board with one
// digit no solution can hold, which makes it search to the end), and frames of the hard game.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "engine/core/random.h"
#include "engine/testing/scene_runner.h"
#include "games/sudoku/game_controller.h"
#include "games/sudoku/sudoku_solver.h"
#include "shell/game_helper.h"

using namespace engine;
using Grid = GameController::Grid;
using Orvane::SudokuGenerator::SudokuBoard;

namespace {

struct Hard {
    Grid generated, puzzle;
};

Hard hardPuzzle(uint32_t seed) {
    Random::seed(seed);
    const int saved = GameHelper::DIFICULTAD;
    GameHelper::DIFICULTAD = 3;
    SudokuBoard board;
    Hard h{board.Board(), board.GetPuzzle()};
    GameHelper::DIFICULTAD = saved;
    return h;
}

void BM_SolverHardPuzzle(benchmark::State& state) {
    const Hard h = hardPuzzle(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sudoku::complete(h.puzzle, &h.generated));
}
BENCHMARK(BM_SolverHardPuzzle)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// Without the generated grid to prefer: the search picks digits in order.
void BM_SolverHardPuzzleNoPreference(benchmark::State& state) {
    const Hard h = hardPuzzle(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sudoku::complete(h.puzzle));
}
BENCHMARK(BM_SolverHardPuzzleNoPreference)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// One digit that breaks no rule yet fits no solution: the search must fail everywhere.
void BM_SolverHardPuzzleDeadEnd(benchmark::State& state) {
    const Hard h = hardPuzzle(static_cast<uint32_t>(state.range(0)));
    std::optional<Grid> dead;
    for (int k = 0; k < 81 && !dead; ++k) {
        const int r = k / 9, c = k % 9;
        if (h.puzzle[r][c]) continue;
        for (int v = 1; v <= 9 && !dead; ++v) {
            Grid g = h.puzzle;
            g[r][c] = v;
            // Only digits the row, column and box allow; the solver refuses the rest at once.
            bool clash = false;
            for (int i = 0; i < 9; ++i) {
                const int br = (r / 3) * 3 + i / 3, bc = (c / 3) * 3 + i % 3;
                clash |= h.puzzle[r][i] == v || h.puzzle[i][c] == v || h.puzzle[br][bc] == v;
            }
            if (!clash && !sudoku::complete(g)) dead = g;
        }
    }
    if (!dead) {
        state.SkipWithError("no dead-end digit on this puzzle");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(sudoku::complete(*dead, &h.generated));
}
BENCHMARK(BM_SolverHardPuzzleDeadEnd)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

std::unique_ptr<SceneRunner> hardGame() {
    SceneRunner::Options o;
    o.difficulty = 3;
    auto runner = std::make_unique<SceneRunner>(o);
    runner->load("Game4_Sudoku");
    runner->frame();
    return runner;
}

void BM_HardBoardFrameAtRest(benchmark::State& state) {
    auto runner = hardGame();
    for (auto _ : state) runner->frame();
}
BENCHMARK(BM_HardBoardFrameAtRest)->Unit(benchmark::kMicrosecond);

// A frame in which a cell is selected and a digit entered (shading, the entry, its silent
// check with the solver) on the hard board, alternating between two digits so it never wins.
void BM_HardBoardFrameWithAnEntry(benchmark::State& state) {
    auto runner = hardGame();
    auto* game = runner->component<GameController>("Game4_Sudoku");
    int open = 0;
    while (game->puzzleGrid()[open / 9][open % 9]) ++open;
    const std::string pos = std::to_string(open % 9) + "-" + std::to_string(open / 9);
    int digit = 1;
    for (auto _ : state) {
        game->onSelectPostion(pos);
        game->onClickButton(digit);
        digit = digit % 9 + 1;
        runner->frame();
    }
}
BENCHMARK(BM_HardBoardFrameWithAnEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

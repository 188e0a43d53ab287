// Generator throughput: sudoku grids and puzzles, maze generation by size (beside a plain
// depth-first maze with no objects), word-search boards from easy to crowded, and how closely
// a board generation keeps to its time budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "games/maze/maze.h"
#include "games/sudoku/sudoku_board.h"
#include "games/word_search/board_creator.h"
#include "plain_maze.h"
#include "shell/game_helper.h"

namespace {

using Orvane::SudokuGenerator::SudokuBoard;

void BM_SudokuFullGrid(benchmark::State& state) {
    // Seeded once, outside the loop: a run repeats the same sequence of random numbers, while its
    // iterations go on drawing from it and are not all given the same grid.
    engine::Random::seed(1);
    for (auto _ : state) {
        SudokuBoard board;
        benchmark::DoNotOptimize(board.Board());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SudokuFullGrid);

void BM_SudokuGetPuzzle(benchmark::State& state) {
    engine::Random::seed(1);
    // One grid serves all iterations, so building it is not part of the time.
    const SudokuBoard board;
    // The difficulty is a global, so it is saved here and put back after the loop; otherwise the
    // value would leak into whatever runs next in this process.
    const int saved = GameHelper::DIFICULTAD;
    GameHelper::DIFICULTAD = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(board.GetPuzzle());
    GameHelper::DIFICULTAD = saved;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SudokuGetPuzzle)->ArgName("difficulty")->Arg(1)->Arg(2)->Arg(3);

// Time per cell, which shows whether the cost per cell stays flat from 100 cells to a million.
void nsPerCell(benchmark::State& state) {
    const double cells = static_cast<double>(state.range(0)) * static_cast<double>(state.range(1));
    state.counters["ns_per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The game's sizes, then the sizes compared with the plain maze below.
#define MAZE_SIZES(b) \
    b->Args({10, 10})->Args({25, 18})->Args({100, 100})->Args({500, 500})->Args({1000, 1000})

// Generate and destroy are timed by hand around the one call each (the benchmark's own pause
// costs about a microsecond, a twentieth of a 10 x 10 maze). Every row makes and drops one
// board before timing, so a board is made from blocks a previous one handed back, as in a
// running game; a first board in a fresh process (its page faults included) is what
// `mindora-gen maze --stats` reports.
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
void warmUp(engine::World& world, const MazeTemplates& templates, IntVector2 size) {
    Maze* maze = createMaze(world, templates, size);
    maze->Generate();
    maze->Delete();
    world.frame(0);
}

// Generate only; the delete and the frame that carries it out are left out of the timing.
void BM_MazeGenerate(benchmark::State& state) {
    engine::World world(engine::World::Options{});
    const MazeTemplates templates = createBareMazeTemplates(world);
    const IntVector2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    warmUp(world, templates, size);
    engine::Random::seed(1);
    for (auto _ : state) {
        Maze* maze = createMaze(world, templates, size);
        const Clock::time_point t0 = Clock::now();
        maze->Generate();
        state.SetIterationTime(seconds(t0, Clock::now()));
        maze->Delete();
        world.frame(0);
    }
    state.SetItemsProcessed(state.iterations());
    nsPerCell(state);
}
BENCHMARK(BM_MazeGenerate)
    ->Args({7, 6})
    ->Args({13, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
MAZE_SIZES(BENCHMARK(BM_MazeGenerate))->UseManualTime()->Unit(benchmark::kMicrosecond);

// The yardstick: the same walk over a flat grid of wall flags, no objects.
void BM_PlainDepthFirstMaze(benchmark::State& state) {
    uint32_t seed = 1;
    size_t bytes = 0;
    for (auto _ : state) {
        plain_maze::Grid g = plain_maze::generate(static_cast<int>(state.range(0)),
                                                  static_cast<int>(state.range(1)), seed++);
        bytes = g.bytes;
        benchmark::DoNotOptimize(g.cells.data());
    }
    nsPerCell(state);
    state.counters["bytes_per_cell"] =
        static_cast<double>(bytes) /
        (static_cast<double>(state.range(0)) * static_cast<double>(state.range(1)));
}
MAZE_SIZES(BENCHMARK(BM_PlainDepthFirstMaze))->Unit(benchmark::kMicrosecond);

// The other half: destroying a generated maze (every cell and edge object) at the end of the
// frame that asked for it.
void BM_MazeDestroy(benchmark::State& state) {
    engine::World world(engine::World::Options{});
    const MazeTemplates templates = createBareMazeTemplates(world);
    const IntVector2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    warmUp(world, templates, size);
    engine::Random::seed(1);
    for (auto _ : state) {
        Maze* maze = createMaze(world, templates, size);
        maze->Generate();
        world.frame(0);  // the starts of the new objects are not part of destroying them
        const Clock::time_point t0 = Clock::now();
        maze->Delete();
        world.frame(0);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    state.SetItemsProcessed(state.iterations());
    nsPerCell(state);
}
MAZE_SIZES(BENCHMARK(BM_MazeDestroy))->UseManualTime()->Unit(benchmark::kMicrosecond);

using WordSearch::BoardConfig;
using WordSearch::BoardCreator;

// Times one generated board per iteration. Seeds count up from 1, so every run goes through the
// same series of boards settings, and the totals are turned into averages at the end.
void runBoards(benchmark::State& state, const BoardConfig& base) {
    engine::Log::setQuiet(true);
    uint32_t seed = 1;
    double attempts = 0, placed = 0;
    for (auto _ : state) {
        // A fresh copy per iteration, since the seed changes and base is const. The copy is part
        // of the measured time.
        BoardConfig cfg = base;
        cfg.seed = seed++;
        BoardCreator::Stats stats;
        auto board = BoardCreator::GenerateBoard(cfg, &stats);
        benchmark::DoNotOptimize(board);
        attempts += stats.attempts;
        // A null board adds no words, but its attempts have already been counted.
        placed += board ? static_cast<double>(board->usedWords.size()) : 0;
    }
    // kAvgIterations divides the total by the number of iterations: 15, 16 and 14 words placed in
    // three iterations are reported as 15.
    state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
    state.counters["words_placed"] = benchmark::Counter(placed, benchmark::Counter::kAvgIterations);
    // The number of words asked for, to be read against words_placed; a lower words_placed means
    // that some were left out.
    state.counters["words"] = static_cast<double>(base.words.size());
}

BoardConfig boardConfig(int rows, int cols, std::vector<std::u16string> words) {
    BoardConfig cfg;
    cfg.rowSize = rows;
    cfg.columnSize = cols;
    cfg.words = std::move(words);
    // The same filter list goes to every board, so the benchmarks differ only in size and words.
    cfg.filterWords = {u"ass", u"sex", u"fuck", u"shit", u"poo", u"kill", u"die"};
    return cfg;
}

// A roomy board: the eight words have 44 letters for 100 cells.
void BM_Board10x10_8Words(benchmark::State& state) {
    runBoards(state, boardConfig(10, 10,
                                 {u"elephant", u"giraffe", u"monkey", u"zebra", u"lion", u"tiger",
                                  u"bear", u"horse"}));
}
BENCHMARK(BM_Board10x10_8Words)->Unit(benchmark::kMicrosecond);

// Somewhat tighter: 81 letters for 144 cells, and the longest words take 10 of the 12 cells in a
// line.
void BM_Board12x12_12Words(benchmark::State& state) {
    runBoards(state, boardConfig(
                         12, 12,
                         {u"strawberry", u"pineapple", u"blueberry", u"watermelon", u"banana",
                          u"cherry", u"orange", u"lemon", u"mango", u"grape", u"peach", u"apple"}));
}
BENCHMARK(BM_Board12x12_12Words)->Unit(benchmark::kMicrosecond);

// More letters than cells: not every word can fit, so each generation spends the whole 2000 ms
// budget on attempts and keeps the fullest board.
void BM_BoardCrowded8x8_20Words(benchmark::State& state) {
    // The twenty words have 125 letters for 64 cells, and the eight-letter ones fill a whole row
    // or column.
    runBoards(state,
              boardConfig(8, 8, {u"elephant", u"kangaroo", u"squirrel", u"dolphin", u"giraffe",
                                 u"penguin",  u"leopard",  u"hamster",  u"rabbit",  u"monkey",
                                 u"donkey",   u"turtle",   u"parrot",   u"beaver",  u"zebra",
                                 u"camel",    u"horse",    u"tiger",    u"sheep",   u"goose"}));
}
// The count is fixed at three because each iteration uses its full time budget, which makes about
// 6 s in all.
BENCHMARK(BM_BoardCrowded8x8_20Words)->Unit(benchmark::kMillisecond)->Iterations(3);

// How closely a generation keeps to its budget on boards that once ran minutes past it: the
// placement time, and how far it went past the budget (overrun_ms, 0 when it ended first).
void runBudgeted(benchmark::State& state, const BoardConfig& base) {
    engine::Log::setQuiet(true);
    uint32_t seed = 1;
    double placement = 0, overrun = 0;
    for (auto _ : state) {
        BoardConfig cfg = base;
        cfg.seed = seed++;
        BoardCreator::Stats stats;
        auto board = BoardCreator::GenerateBoard(cfg, &stats);
        benchmark::DoNotOptimize(board);
        placement += stats.placementMilliseconds;
        overrun += std::max(
            0.0, stats.placementMilliseconds - static_cast<double>(base.algoTimeoutInMilliseconds));
    }
    state.counters["budget_ms"] = static_cast<double>(base.algoTimeoutInMilliseconds);
    state.counters["placement_ms"] =
        benchmark::Counter(placement, benchmark::Counter::kAvgIterations);
    state.counters["overrun_ms"] = benchmark::Counter(overrun, benchmark::Counter::kAvgIterations);
}

// The crowded 5 x 5 board of the generator's tests, on a 30 ms budget.
void BM_BoardBudget5x5Crowded(benchmark::State& state) {
    BoardConfig cfg = boardConfig(5, 5,
                                  {u"abcde", u"fghij", u"klmno", u"pqrst", u"uvwxy", u"zabcd",
                                   u"efghi", u"jklmn", u"opqrs", u"tuvwx", u"yzabc", u"defgh"});
    cfg.algoTimeoutInMilliseconds = 30;
    runBudgeted(state, cfg);
}
BENCHMARK(BM_BoardBudget5x5Crowded)->Unit(benchmark::kMillisecond)->Iterations(10);

// A word longer than the board (left out before the attempts) on 1000 x 1000, budget 1 s.
void BM_BoardBudget1000UnplaceableWord(benchmark::State& state) {
    BoardConfig cfg = boardConfig(1000, 1000, {std::u16string(1001, u'a')});
    cfg.algoTimeoutInMilliseconds = 1000;
    runBudgeted(state, cfg);
}
BENCHMARK(BM_BoardBudget1000UnplaceableWord)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filter words every fill letter runs into, with a word holding one, on 1000 x 1000, budget 5 s.
void BM_BoardBudget1000Filtered(benchmark::State& state) {
    BoardConfig cfg = boardConfig(1000, 1000, {u"rabbit", std::u16string(1001, u'a'), u"cat"});
    cfg.filterWords = {u"aa", u"bb", u"cc"};
    cfg.algoTimeoutInMilliseconds = 5000;
    runBudgeted(state, cfg);
}
BENCHMARK(BM_BoardBudget1000Filtered)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Builds word-search boards: places words in eight directions, keeps filter words off the board,
// fills the rest with random letters. The generation runs on a worker thread.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "engine/core/random.h"
#include "games/word_search/board.h"

namespace WordSearch {

// The clock a generation's budget is measured on; empty means the steady clock. Tests hand in
// a clock of their own, so how many attempts fit does not depend on the machine's speed.
using BudgetClock = std::function<std::chrono::steady_clock::time_point()>;

// When an attempt must give up: a deadline on the budget's clock, or a stop request. Checked
// inside the scan of start cells, so one unplaceable word on a big board cannot overrun it.
struct PlacementBudget {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::stop_token stop;
    BudgetClock clock;
    std::chrono::steady_clock::time_point now() const {
        return clock ? clock() : std::chrono::steady_clock::now();
    }
    bool over() const { return stop.stop_requested() || now() >= deadline; }
};

class BoardCreator {
  public:
    using Budget = PlacementBudget;
    static constexpr Letter BlankChar = u' ';
    // (row step, column step), in the order every search tries them.
    static constexpr int kDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                              {1, 1},   {1, 0},  {1, -1}, {0, -1}};

    using BoardCompleted = std::function<void(std::optional<Board>)>;

    // What one generation did, for the tool and the benchmarks.
    struct Stats {
        int attempts = 0;
        double placementMilliseconds = 0;
        bool fillFailed = false;
    };

    // Starts a generation on a new thread and returns at once. OnBoardCompleted runs later on the
    // main thread, once, with the board or with nothing when the generation failed; it does not
    // run at all when the scene is unloaded first (the worker is then stopped and joined). A
    // config without a seed takes one from the session's generator, here on the main thread,
    // so the same --seed and inputs give the same board.
    static void CreateBoard(BoardConfig boardConfig, BoardCompleted OnBoardCompleted);

    // The worker's whole job, on the calling thread. A stop request ends the attempts early
    // with nothing. The budget runs on `clock` (the steady clock when empty).
    static std::optional<Board> GenerateBoard(BoardConfig& boardConfig, Stats* stats = nullptr,
                                              std::stop_token stop = {},
                                              const BudgetClock& clock = {});

    // One attempt: every word in order, each placed or left out (the rest are left out once
    // the budget is over).
    static void PlaceWordsOnBoard(const BoardConfig& boardConfig, Board& board, engine::Rng& rng,
                                  bool warnOnEmptyWords = true, const Budget& budget = {});
    // Returns whether the word found a place; the board is unchanged when it did not.
    static bool PlaceWordOnBoard(const BoardConfig& boardConfig, Board& board, const Word& word,
                                 engine::Rng& rng, const Budget& budget = {});
    // Whether the word could be placed on some board of this size with these filter words: it
    // must fit along a side or a diagonal, and must not itself contain a filter word (either
    // way round, as the board is read in every direction).
    static bool CanEverBePlaced(const BoardConfig& boardConfig, const Word& word);
    // Cells that are blank or already hold `letter`, in row-major order.
    static std::vector<Position> GetPossibleBoardIndices(const Board& board, Letter letter);
    // Whether some filter word can be read, in any direction, through the cell at `position`.
    static bool CheckForFilterWord(const BoardConfig& boardConfig, const Board& board,
                                   Position position);

    static Board MakeBlankBoard(int rowSize, int columnSize);
};

}  // namespace WordSearch

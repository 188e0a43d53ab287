// The board generation algorithm: attempts within a time budget, then the filtered random fill.
#include "games/word_search/board_creator.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/log.h"
#include "games/word_search/utilities.h"

namespace WordSearch {

namespace {

bool onBoard(const Board& board, int row, int col) {
    return row >= 0 && row < board.rowSize && col >= 0 && col < board.columnSize;
}

// Two generations started within the same clock tick still get different draws.
uint32_t clockSeed() {
    static std::atomic<uint32_t> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const uint64_t mixed = static_cast<uint64_t>(ticks) * 0x9E3779B97F4A7C15ull +
                           counter.fetch_add(1, std::memory_order_relaxed);
    return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

template <class T>
T takeRandom(std::vector<T>& items, engine::Rng& rng) {
    const int i = rng.range(0, static_cast<int>(items.size()));
    T item = items[i];
    items.erase(items.begin() + i);
    return item;
}

}  // namespace

Board BoardCreator::MakeBlankBoard(int rowSize, int columnSize) {
    Board board;
    board.rowSize = rowSize;
    board.columnSize = columnSize;
    board.boardCharacters.assign(rowSize, std::vector<Letter>(columnSize, BlankChar));
    return board;
}

std::optional<Board> BoardCreator::GenerateBoard(BoardConfig& boardConfig, Stats* stats,
                                                 std::stop_token stop, const BudgetClock& clock) {
    Stats local;
    Stats& st = stats ? *stats : local;
    st = Stats{};
    if (boardConfig.rowSize < 0 || boardConfig.columnSize < 0) {
        engine::Log::error("[WordSearch] Invalid board size ", boardConfig.rowSize, " x ",
                           boardConfig.columnSize, ".");
        return std::nullopt;
    }

    std::stable_sort(boardConfig.words.begin(), boardConfig.words.end(),
                     [](const Word& x, const Word& y) { return x.size() > y.size(); });
    // A word that can never be placed would make every attempt scan every start cell and keep
    // the attempts going to the end of the budget: it is left out before any scanning.
    BoardConfig work = boardConfig;
    std::erase_if(work.words, [&](const Word& w) {
        if (w.empty() || CanEverBePlaced(boardConfig, w)) return false;
        const Word shown = w.size() > 24 ? w.substr(0, 24) + u"..." : w;
        engine::Log::warning("[WordSearch] \"", Utilities::ToUtf8(shown), "\" (", w.size(),
                             " letters) can never be placed on a ", boardConfig.rowSize, " x ",
                             boardConfig.columnSize,
                             " board with these filter words; it is left out.");
        return true;
    });
    // Empty words are skipped, so a board that holds all the others holds "every word".
    const size_t wanted = static_cast<size_t>(std::count_if(
        work.words.begin(), work.words.end(), [](const Word& w) { return !w.empty(); }));

    engine::Rng rng(boardConfig.seed ? *boardConfig.seed : clockSeed());

    // The budget is real elapsed time on this thread, not the frame clock: it bounds work.
    Budget budget;
    budget.clock = clock;
    const auto started = budget.now();
    auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(budget.now() - started).count();
    };
    // Clamped to a day, so the deadline cannot overflow the clock's nanoseconds.
    budget.deadline = started + std::chrono::milliseconds(std::clamp<int64_t>(
                                    boardConfig.algoTimeoutInMilliseconds, 0, 86'400'000));
    budget.stop = stop;
    std::optional<Board> best;
    do {
        Board board = MakeBlankBoard(boardConfig.rowSize, boardConfig.columnSize);
        // The same words are skipped on every attempt; one warning each is enough.
        PlaceWordsOnBoard(work, board, rng, st.attempts == 0, budget);
        ++st.attempts;
        if (best && best->usedWords.size() >= board.usedWords.size()) continue;
        const bool complete = board.usedWords.size() >= wanted;
        best = std::move(board);
        if (complete) break;
    } while (elapsedMs() < static_cast<double>(boardConfig.algoTimeoutInMilliseconds) &&
             !stop.stop_requested());
    st.placementMilliseconds = elapsedMs();
    if (stop.stop_requested()) return std::nullopt;  // nobody waits for this board any more

    Board& board = *best;
    std::vector<Letter> candidates;  // one buffer for every cell: a board may have a million
    // Only a letter some filter word contains can complete one.
    Word filterLetters;
    for (const Word& f : boardConfig.filterWords) filterLetters += f;
    for (int r = 0; r < board.rowSize; ++r) {
        for (int c = 0; c < board.columnSize; ++c) {
            Letter& cell = board.boardCharacters[r][c];
            if (cell != BlankChar) continue;
            // The first draw from the full list is a plain index into it; the list is only
            // built when that letter makes a filter word (the draws stay the same).
            const Word& letters = boardConfig.randomCharacters;
            if (!letters.empty()) {
                const int first = rng.range(0, static_cast<int>(letters.size()));
                cell = letters[first];
                if (filterLetters.find(cell) == Word::npos ||
                    !CheckForFilterWord(boardConfig, board, Position(r, c)))
                    continue;
                candidates.assign(letters.begin(), letters.end());
                candidates.erase(candidates.begin() + first);
            } else {
                candidates.clear();
            }
            for (;;) {
                if (candidates.empty()) {
                    engine::Log::error(
                        "[WordSearch] A random character could not be placed because all letters "
                        "in the randomCharacters list create a word in filterWords.");
                    st.fillFailed = true;
                    return std::nullopt;
                }
                board.boardCharacters[r][c] = takeRandom(candidates, rng);
                if (!CheckForFilterWord(boardConfig, board, Position(r, c))) break;
            }
        }
    }
    return best;
}

void BoardCreator::PlaceWordsOnBoard(const BoardConfig& boardConfig, Board& board, engine::Rng& rng,
                                     bool warnOnEmptyWords, const Budget& budget) {
    for (const Word& word : boardConfig.words) {
        if (word.empty()) {
            if (warnOnEmptyWords)
                engine::Log::warning("[WordSearch] One of the words what an empty string.");
            continue;
        }
        if (budget.over()) return;
        PlaceWordOnBoard(boardConfig, board, word, rng, budget);
    }
}

bool BoardCreator::CanEverBePlaced(const BoardConfig& boardConfig, const Word& word) {
    if (word.size() > static_cast<size_t>(std::max(boardConfig.rowSize, boardConfig.columnSize)))
        return false;
    const Word reversed(word.rbegin(), word.rend());
    for (const Word& f : boardConfig.filterWords)
        if (!f.empty() && (word.find(f) != Word::npos || reversed.find(f) != Word::npos))
            return false;
    return true;
}

bool BoardCreator::PlaceWordOnBoard(const BoardConfig& boardConfig, Board& board, const Word& word,
                                    engine::Rng& rng, const Budget& budget) {
    const int length = static_cast<int>(word.size());
    if (length == 0 || length > std::max(board.rowSize, board.columnSize)) return false;
    std::vector<Position> starts = GetPossibleBoardIndices(board, word[0]);
    std::vector<Position> written;
    while (!starts.empty()) {
        // A clock read is cheap next to taking a start cell out of a big board's list.
        if (budget.over()) return false;
        const Position start = takeRandom(starts, rng);
        std::vector<int> directions{0, 1, 2, 3, 4, 5, 6, 7};
        while (!directions.empty()) {
            const int d = takeRandom(directions, rng);
            const int dr = kDirections[d][0], dc = kDirections[d][1];
            if (!onBoard(board, start.row + (length - 1) * dr, start.col + (length - 1) * dc))
                continue;
            bool fits = true;
            for (int i = 0; i < length && fits; ++i) {
                const Letter cell = board.boardCharacters[start.row + i * dr][start.col + i * dc];
                fits = cell == BlankChar || cell == word[i];
            }
            if (!fits) continue;

            // Only blank cells are written, so undoing never touches a crossing word's letters.
            written.clear();
            for (int i = 0; i < length; ++i) {
                Letter& cell = board.boardCharacters[start.row + i * dr][start.col + i * dc];
                if (cell == BlankChar) {
                    cell = word[i];
                    written.emplace_back(start.row + i * dr, start.col + i * dc);
                }
            }
            bool filtered = false;
            for (int i = 0; i < length && !filtered; ++i)
                filtered = CheckForFilterWord(boardConfig, board,
                                              Position(start.row + i * dr, start.col + i * dc));
            if (filtered) {
                for (const Position& p : written) board.boardCharacters[p.row][p.col] = BlankChar;
                continue;
            }
            board.wordPlacements.push_back(WordPlacement{word, start, dr, dc});
            board.usedWords.push_back(word);
            return true;
        }
    }
    return false;
}

std::vector<Position> BoardCreator::GetPossibleBoardIndices(const Board& board, Letter letter) {
    std::vector<Position> out;
    for (int r = 0; r < board.rowSize; ++r)
        for (int c = 0; c < board.columnSize; ++c) {
            const Letter cell = board.boardCharacters[r][c];
            if (cell == BlankChar || cell == letter) out.emplace_back(r, c);
        }
    return out;
}

bool BoardCreator::CheckForFilterWord(const BoardConfig& boardConfig, const Board& board,
                                      Position position) {
    const Letter c = board.boardCharacters[position.row][position.col];
    if (c == BlankChar) return false;
    for (const Word& f : boardConfig.filterWords) {
        const int length = static_cast<int>(f.size());
        for (int j = 0; j < length; ++j) {
            if (f[j] != c) continue;
            for (const auto& dir : kDirections) {
                const int r0 = position.row - j * dir[0], c0 = position.col - j * dir[1];
                bool match = true;
                for (int i = 0; i < length && match; ++i) {
                    const int r = r0 + i * dir[0], col = c0 + i * dir[1];
                    match = onBoard(board, r, col) && board.boardCharacters[r][col] == f[i];
                }
                if (match) return true;
            }
        }
    }
    return false;
}

}  // namespace WordSearch

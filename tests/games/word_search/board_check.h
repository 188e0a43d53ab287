// Shared checks of finished word-search boards.
#pragma once

#include <gtest/gtest.h>

#include "games/word_search/board.h"
#include "games/word_search/board_creator.h"
#include "games/word_search/utilities.h"

namespace WordSearch::testing {

// Judges a finished board by rereading its letters instead of relying on its own records.
// isValidBoard settles shape and blanks first, follows the recorded placements through readsAt,
// then tries the filter words from each cell along the entries of kDirections, and returns at the
// first failure. readsAt bounds its steps by rowSize and columnSize, not by the vectors' real
// sizes, so the shape checks must run before it indexes.
inline bool readsAt(const Board& b, const Word& w, int r, int c, int dr, int dc) {
    for (size_t i = 0; i < w.size(); ++i) {
        const int rr = r + static_cast<int>(i) * dr, cc = c + static_cast<int>(i) * dc;
        if (rr < 0 || rr >= b.rowSize || cc < 0 || cc >= b.columnSize) return false;
        if (b.boardCharacters[rr][cc] != w[i]) return false;
    }
    // An empty word skips the loop, so without this test an empty filter word would count as
    // readable at the first cell.
    return !w.empty();
}

// The finished-board rules: right shape, no blank, each placement reads its word, usedWords in
// placement order, and no filter word readable from any cell in any direction.
inline ::testing::AssertionResult isValidBoard(const Board& b,
                                               const std::vector<Word>& filterWords) {
    if (static_cast<int>(b.boardCharacters.size()) != b.rowSize)
        return ::testing::AssertionFailure() << "row count";
    for (const auto& row : b.boardCharacters) {
        if (static_cast<int>(row.size()) != b.columnSize)
            return ::testing::AssertionFailure() << "column count";
        for (Letter l : row)
            if (l == BoardCreator::BlankChar) return ::testing::AssertionFailure() << "blank cell";
    }
    // Equal sizes make usedWords[i] a valid index for each placement below.
    if (b.usedWords.size() != b.wordPlacements.size())
        return ::testing::AssertionFailure() << "usedWords and placements differ";
    for (size_t i = 0; i < b.wordPlacements.size(); ++i) {
        const WordPlacement& p = b.wordPlacements[i];
        if (p.word != b.usedWords[i]) return ::testing::AssertionFailure() << "order " << i;
        // The vertical direction steps rows and the horizontal one columns: "dog" from (0, 4) with
        // 1 and 0 must read (0, 4), (1, 4), (2, 4).
        if (!readsAt(b, p.word, p.startingPosition.row, p.startingPosition.col, p.verticalDirection,
                     p.horizontalDirection))
            return ::testing::AssertionFailure()
                   << "placement of " << Utilities::ToUtf8(p.word) << " does not read";
    }
    for (const Word& f : filterWords)
        for (int r = 0; r < b.rowSize; ++r)
            for (int c = 0; c < b.columnSize; ++c)
                for (const auto& d : BoardCreator::kDirections)
                    if (readsAt(b, f, r, c, d[0], d[1]))
                        return ::testing::AssertionFailure()
                               << "filter word " << Utilities::ToUtf8(f) << " at " << r << "," << c;
    return ::testing::AssertionSuccess();
}

}  // namespace WordSearch::testing

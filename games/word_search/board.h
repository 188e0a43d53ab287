// The word-search board model shared by the generator, the controller, the save file and the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WordSearch {

// Words and letters are UTF-16 code units, compared exactly.
using Letter = char16_t;
using Word = std::u16string;

struct Position {
    int row = 0;
    int col = 0;

    Position() = default;
    Position(int row_, int col_) : row(row_), col(col_) {}
    bool operator==(const Position&) const = default;
};

// Letter i of `word` lies at startingPosition + i * (verticalDirection, horizontalDirection).
struct WordPlacement {
    Word word;
    Position startingPosition;
    int verticalDirection = 0;
    int horizontalDirection = 0;

    bool operator==(const WordPlacement&) const = default;
};

struct Board {
    int rowSize = 0;
    int columnSize = 0;
    std::vector<Word> usedWords;
    // [row][column].
    std::vector<std::vector<Letter>> boardCharacters;
    std::vector<WordPlacement> wordPlacements;

    bool operator==(const Board&) const = default;
};

struct BoardConfig {
    int rowSize = 0;
    int columnSize = 0;
    // Reordered in place by the generator (longest first).
    std::vector<Word> words;
    std::vector<Word> filterWords;
    Word randomCharacters = u"abcdefghijklmnopqrstuvwxyz";
    int64_t algoTimeoutInMilliseconds = 2000;
    // Empty: CreateBoard takes a seed from the session's generator (so a seeded run replays);
    // GenerateBoard alone, as the tool without --seed, seeds from the clock.
    std::optional<uint32_t> seed;
};

}  // namespace WordSearch

// Random complete sudoku grids, built digit by digit with backtracking, and puzzles drawn from
// them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "games/sudoku/random_list.h"

namespace Orvane::SudokuGenerator {

class SudokuBoard {
  public:
    static constexpr int32_t SIZE = 9;
    // [row][column]; 0 = empty, 1 ... 9 = digit.
    using Grid = std::array<std::array<int32_t, SIZE>, SIZE>;

    // Returns only once a complete grid has been made.
    SudokuBoard();

    const Grid& Board() const { return board; }
    void setBoard(const Grid& grid) { board = grid; }

    // The givens of a new puzzle taken from Board (0 elsewhere); how many depends on
    // GameHelper::DIFICULTAD.
    Grid GetPuzzle() const;

    std::string ToString() const;

    // Places the digits value ... 9 in turn.
    bool place(int value);
    // Places `value` in rows row ... 8, each in a column still in `availableColumns`.
    bool place(int value, int row, Common::RandomList<int>& availableColumns);
    bool canPlace(int value, int inRow, int inColumn) const;
    // 1 ... 9 when offsetByOne, else the column numbers 0 ... 8, in ascending order.
    static Common::RandomList<int> initRandomList(bool offsetByOne);

  private:
    Grid board{};
};

}  // namespace Orvane::SudokuGenerator

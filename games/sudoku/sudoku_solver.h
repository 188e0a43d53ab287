// Completes the digits on a sudoku board to a valid grid, so any correct solution is accepted.
#pragma once

#include <optional>

#include "games/sudoku/sudoku_board.h"

namespace sudoku {

using Grid = Orvane::SudokuGenerator::SudokuBoard::Grid;

// A valid complete grid that keeps every digit of `digits` (0 = empty), or nullopt when the
// digits break a rule or leave no completion. In every cell the search tries `preferred`'s
// digit first, so a board that agrees with `preferred` completes to it and a board with several
// completions gets the one nearest to it. Exact: bitmask backtracking, fewest candidates first.
std::optional<Grid> complete(const Grid& digits, const Grid* preferred = nullptr);

}  // namespace sudoku

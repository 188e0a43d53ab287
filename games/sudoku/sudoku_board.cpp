// Sudoku grid generation and puzzle extraction.
#include "games/sudoku/sudoku_board.h"

#include "games/sudoku/matrix_utils.h"
#include "shell/game_helper.h"

namespace Orvane::SudokuGenerator {

SudokuBoard::SudokuBoard() {
    // A digit that cannot be placed leaves the grid unusable, so start over from empty.
    do {
        board = Grid{};
    } while (!place(1));
}

bool SudokuBoard::place(int value) {
    for (int v = value; v <= SIZE; ++v) {
        Common::RandomList<int> columns = initRandomList(false);
        if (!place(v, 0, columns)) return false;
    }
    return true;
}

bool SudokuBoard::place(int value, int row, Common::RandomList<int>& availableColumns) {
    if (row == SIZE) return true;
    // Tried columns go back to the end of the pool and are excluded from the next draws, so
    // each column is tried once in this row and the pool is whole again when we give up.
    uint32_t exclude = 0;
    while (!availableColumns.IsEmpty(exclude)) {
        const int c = availableColumns.GetRandom(exclude, true);
        if (canPlace(value, row, c)) {
            board[row][c] = value;
            if (place(value, row + 1, availableColumns)) return true;
            board[row][c] = 0;
        }
        availableColumns.Append(c);
        ++exclude;
    }
    return false;
}

bool SudokuBoard::canPlace(int value, int inRow, int inColumn) const {
    if (board[inRow][inColumn] > 0) return false;
    // Digits go in row by row from the top, so only the box rows above can hold this one.
    const int r0 = (inRow / 3) * 3;
    const int c0 = (inColumn / 3) * 3;
    for (int r = r0; r < inRow; ++r)
        for (int c = c0; c < c0 + 3; ++c)
            if (board[r][c] == value) return false;
    return true;
}

Common::RandomList<int> SudokuBoard::initRandomList(bool offsetByOne) {
    Common::RandomList<int> list;
    for (int i = 0; i < SIZE; ++i) list.Append(offsetByOne ? i + 1 : i);
    return list;
}

SudokuBoard::Grid SudokuBoard::GetPuzzle() const {
    Grid puzzle{};
    const int draws = GameHelper::DIFICULTAD == 1 ? 8 : GameHelper::DIFICULTAD == 2 ? 5 : 3;
    Common::RandomList<int> columns = initRandomList(false);
    for (int row = 0; row < SIZE; ++row) {
        // The pool carries over between rows and is refilled only once drained; that is what
        // gives odd rows their few givens in easy and each hard band one given per column.
        if (columns.IsEmpty(0)) columns = initRandomList(false);
        for (int k = 0; k < draws; ++k) {
            const int c = columns.GetRandom(0, false);
            puzzle[row][c] = board[row][c];
        }
    }
    return puzzle;
}

std::string SudokuBoard::ToString() const {
    return MatrixUtils::MatrixToString(board);
}

}  // namespace Orvane::SudokuGenerator

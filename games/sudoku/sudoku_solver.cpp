// Exact sudoku completion: bitmask candidates per row, column and box, fewest-candidates-first
// backtracking.
#include "games/sudoku/sudoku_solver.h"

#include <bit>
#include <cstdint>

namespace sudoku {

namespace {

// Fills the empty cells of a grid by depth-first search over masks of used digits. complete()
// enters the given digits through put, then solve() picks a cell, tries its candidates and calls
// itself for the rest. put and take change the grid and the masks together, so a failed branch
// leaves the search state as it found it.
constexpr uint16_t kAll = 0x3FE;  // bits 1 ... 9

struct Search {
    Grid grid{};
    const Grid* preferred = nullptr;
    uint16_t rows[9]{}, cols[9]{}, boxes[9]{};  // digits used

    // Boxes are numbered row by row: cell (4, 7) gives 1 * 3 + 2 = 5.
    static int box(int r, int c) { return (r / 3) * 3 + c / 3; }

    // Tests all three units before writing, so a refused digit changes nothing.
    bool put(int r, int c, int v) {
        const uint16_t bit = static_cast<uint16_t>(1u << v);
        if ((rows[r] | cols[c] | boxes[box(r, c)]) & bit) return false;
        rows[r] |= bit;
        cols[c] |= bit;
        boxes[box(r, c)] |= bit;
        grid[r][c] = v;
        return true;
    }
    void take(int r, int c, int v) {
        const uint16_t bit = static_cast<uint16_t>(~(1u << v));
        rows[r] &= bit;
        cols[c] &= bit;
        boxes[box(r, c)] &= bit;
        grid[r][c] = 0;
    }

    bool solve() {
        // 10 is above the nine possible candidates, so the first empty cell always replaces it.
        int best = -1, bestCount = 10;
        uint16_t bestMask = 0;
        for (int i = 0; i < 81; ++i) {
            const int r = i / 9, c = i % 9;
            if (grid[r][c]) continue;
            const uint16_t mask = kAll & ~(rows[r] | cols[c] | boxes[box(r, c)]);
            const int n = std::popcount(mask);
            if (n == 0) return false;
            if (n < bestCount) {
                best = i;
                bestCount = n;
                bestMask = mask;
                // A later cell with no candidates may be missed here; the next call's scan finds
                // it.
                if (n == 1) break;
            }
        }
        if (best < 0) return true;  // no empty cell left
        const int r = best / 9, c = best % 9;
        if (preferred) {
            const int v = (*preferred)[r][c];
            if (v >= 1 && v <= 9 && (bestMask & (1u << v))) {
                put(r, c, v);
                if (solve()) return true;
                take(r, c, v);
                // Already failed, so the loop below must not try it again.
                bestMask = static_cast<uint16_t>(bestMask & ~(1u << v));
            }
        }
        while (bestMask) {
            const int v = std::countr_zero(bestMask);
            // Clears the lowest set bit: with digits 2 and 4 left, 2 is tried and 4 stays.
            bestMask = static_cast<uint16_t>(bestMask & (bestMask - 1));
            put(r, c, v);
            if (solve()) return true;
            take(r, c, v);
        }
        return false;
    }
};

}  // namespace

std::optional<Grid> complete(const Grid& digits, const Grid* preferred) {
    Search s;
    s.preferred = preferred;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const int v = digits[r][c];
            if (v == 0) continue;
            // The range test comes first because put shifts by v.
            if (v < 1 || v > 9 || !s.put(r, c, v)) return std::nullopt;
        }
    if (!s.solve()) return std::nullopt;
    return s.grid;
}

}  // namespace sudoku

// Card grid layout arithmetic.
#include "games/cards/card_grid_layout.h"

#include <algorithm>

namespace cards {

// Finds the largest square card both directions allow, then the gap, and centres the grid.
CardGridLayout computeCardGrid(float W, float H, int columns, int rows) {
    CardGridLayout g;
    g.columns = columns;
    g.rows = rows;
    const float c1 = static_cast<float>(columns + 1);
    const float r1 = static_cast<float>(rows + 1);
    const float C = static_cast<float>(columns);
    const float R = static_cast<float>(rows);
    g.cardSize = std::min(W / c1, H / r1);
    g.gap = std::min(g.cardSize / c1, g.cardSize / r1);
    g.step = g.cardSize + g.gap;
    // The spare width is split evenly: 400 wide with three cards of 100 and gap 25 leaves none, so
    // x0 is 25.
    g.x0 = g.gap + (W - g.cardSize * C - g.gap * c1) * 0.5f;
    g.y0 = g.gap + (H - g.cardSize * R - g.gap * r1) * 0.5f;
    return g;
}

}  // namespace cards

// The card grid layout shared by the card games: card size, gaps and positions on a board.
#pragma once

#include "engine/core/math.h"

namespace cards {

// The grid of C columns and R rows that fits a W x H board, centred, with square cards.
// All arithmetic is single precision; positions are of the cards' lower-left corners relative
// to the board's lower-left corner, row 0 at the bottom.
struct CardGridLayout {
    int columns = 0;
    int rows = 0;
    float cardSize = 0;  // S
    float gap = 0;       // G
    float step = 0;      // D = S + G
    float x0 = 0;
    float y0 = 0;

    // Position of the card in column c, row r.
    engine::Vec3 position(int c, int r) const {
        return {x0 + step * static_cast<float>(c), y0 + step * static_cast<float>(r), 0.0f};
    }
    // Card number r * C + c.
    int number(int c, int r) const { return r * columns + c; }
};

CardGridLayout computeCardGrid(float boardWidth, float boardHeight, int columns, int rows);

}  // namespace cards

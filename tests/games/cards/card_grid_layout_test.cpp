// Card grid layout: sizes, gaps and centring on the three grids and a non-square board.
#include <gtest/gtest.h>

#include "games/cards/card_grid_layout.h"

using cards::computeCardGrid;

TEST(CardGridLayoutTest, GridsOfTheThreeDifficultiesOnAWideBoard) {
    struct Case {
        int c, r;
        float size, gap, step, x0, y0;
        engine::Vec2 last;  // the top-right card's corner
    };
    // Board 1000 x 600. Easy 4x2: S = min(200, 200) = 200, G = min(40, 66.67) = 40, D = 240,
    // X0 = 40 + (1000 - 800 - 200) / 2 = 40, Y0 = 40 + (600 - 400 - 120) / 2 = 80; the last
    // card at (40 + 3 x 240, 80 + 240).
    const Case cases[] = {
        {4, 2, 200.0f, 40.0f, 240.0f, 40.0f, 80.0f, {760, 320}},
        // Normal 5x4: S = min(166.67, 120) = 120, G = min(20, 24) = 20, D = 140,
        // X0 = 20 + (1000 - 600 - 120) / 2 = 160, Y0 = 20 + (600 - 480 - 100) / 2 = 30.
        {5, 4, 120.0f, 20.0f, 140.0f, 160.0f, 30.0f, {720, 450}},
        // Hard 9x6: S = min(100, 600/7) = 600/7, G = min(60/7, 600/49) = 60/7, D = 660/7,
        // X0 = 60/7 + (7000 - 5400 - 600) / 14 = 560/7 = 80,
        // Y0 = 60/7 + (4200 - 3600 - 420) / 14 = 150/7.
        {9,
         6,
         600.0f / 7,
         60.0f / 7,
         660.0f / 7,
         80.0f,
         150.0f / 7,
         {80 + 8 * 660.0f / 7, 3450.0f / 7}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << "x" << k.r);
        const auto g = computeCardGrid(1000, 600, k.c, k.r);
        EXPECT_NEAR(g.cardSize, k.size, 1e-3);
        EXPECT_NEAR(g.gap, k.gap, 1e-3);
        EXPECT_NEAR(g.step, k.step, 1e-3);
        EXPECT_NEAR(g.x0, k.x0, 1e-3);
        EXPECT_NEAR(g.y0, k.y0, 1e-3);
        EXPECT_NEAR(g.position(k.c - 1, k.r - 1).x, k.last.x, 1e-3);
        EXPECT_NEAR(g.position(k.c - 1, k.r - 1).y, k.last.y, 1e-3);
        // Centred: the margins left and right of the grid are equal, and so are top and bottom.
        const float right = 1000 - (g.position(k.c - 1, 0).x + g.cardSize);
        const float top = 600 - (g.position(0, k.r - 1).y + g.cardSize);
        EXPECT_NEAR(g.x0, right, 1e-3);
        EXPECT_NEAR(g.y0, top, 1e-3);
    }
}

TEST(CardGridLayoutTest, RowZeroIsAtTheBottomAndNumbersRunRowByRow) {
    const auto g = computeCardGrid(500, 900, 3, 4);  // a tall board
    EXPECT_LT(g.position(0, 0).y, g.position(0, 1).y);
    EXPECT_LT(g.position(0, 0).x, g.position(1, 0).x);
    EXPECT_EQ(g.number(2, 1), 5);
    EXPECT_EQ(g.number(0, 3), 9);
    // Tall board: the width decides, S = 500 / 4 = 125, G = min(31.25, 25) = 25.
    EXPECT_FLOAT_EQ(g.cardSize, 125.0f);
    EXPECT_FLOAT_EQ(g.gap, 25.0f);
    EXPECT_FLOAT_EQ(g.x0, 37.5f);  // 25 + (500 - 375 - 100) / 2
}

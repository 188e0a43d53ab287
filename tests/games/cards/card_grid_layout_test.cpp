// Card grid layout: sizes, gaps and centring on the three grids and a non-square board.
#include <gtest/gtest.h>

#include "games/cards/card_grid_layout.h"

using cards::computeCardGrid;

TEST(CardGridLayoutTest, GridsOfTheThreeDifficultiesOnAWideBoard) {
    struct Case {
        int c, r;
        float size, gap, x0, y0;
    };
    // Board 1000 x 600. Easy 4x2: S = min(200, 200) = 200, G = min(40, 66.67) = 40,
    // X0 = 40 + (1000 - 800 - 200) / 2 = 40, Y0 = 40 + (600 - 400 - 120) / 2 = 80.
    const Case cases[] = {
        {4, 2, 200.0f, 40.0f, 40.0f, 80.0f},
        // Normal 5x4: S = min(166.67, 120) = 120, G = min(20, 24) = 20,
        // X0 = 20 + (1000 - 600 - 120) / 2 = 160, Y0 = 20 + (600 - 480 - 100) / 2 = 30.
        {5, 4, 120.0f, 20.0f, 160.0f, 30.0f},
        // Hard 9x6: S = min(100, 85.714) = 85.714, G = min(8.5714, 12.245) = 8.5714.
        {9, 6, 600.0f / 7.0f, 60.0f / 7.0f, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << "x" << k.r);
        const auto g = computeCardGrid(1000, 600, k.c, k.r);
        EXPECT_NEAR(g.cardSize, k.size, 1e-3);
        EXPECT_NEAR(g.gap, k.gap, 1e-3);
        EXPECT_FLOAT_EQ(g.step, g.cardSize + g.gap);
        if (k.x0 != 0) {
            EXPECT_NEAR(g.x0, k.x0, 1e-3);
            EXPECT_NEAR(g.y0, k.y0, 1e-3);
        }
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
    EXPECT_FLOAT_EQ(g.x0, 25.0f + (500.0f - 375.0f - 100.0f) * 0.5f);
}

// Jigsaw cuts: neighbours interlock exactly (each point near an edge belongs to one of the two
// pieces), the board's border stays straight, and a cut piece carries its picture and margin.
#include <gtest/gtest.h>

#include <cmath>

#include "games/cards/jigsaw_cut.h"

using namespace engine;

namespace {

TEST(JigsawCut, NeighboursShareEveryEdgeOneKnobAgainstOneHollowAndTheBorderIsFlat) {
    for (const int g : {3, 4, 5}) {
        SCOPED_TRACE(g);
        int knobs = 0;
        for (int n = 1; n <= g * g; ++n) {
            const jigsaw::Edges e = jigsaw::edgesOf(g, n);
            const int c = (n - 1) % g, r = (n - 1) / g;
            EXPECT_EQ(e.left == 0, c == 0);
            EXPECT_EQ(e.right == 0, c == g - 1);
            EXPECT_EQ(e.top == 0, r == 0);
            EXPECT_EQ(e.bottom == 0, r == g - 1);
            if (c + 1 < g) {
                EXPECT_EQ(e.right, -jigsaw::edgesOf(g, n + 1).left);
            }
            if (r + 1 < g) {
                EXPECT_EQ(e.bottom, -jigsaw::edgesOf(g, n + g).top);
            }
            knobs += (e.right > 0) + (e.bottom > 0);
        }
        // Some edges bend each way, so the pieces differ.
        const int interior = 2 * g * (g - 1);
        EXPECT_GT(knobs, 0);
        EXPECT_LT(knobs, interior);
    }
}

TEST(JigsawCut, EveryPointAroundAnInteriorEdgeBelongsToExactlyOneOfItsTwoPieces) {
    const int g = 4;
    for (int n = 1; n <= g * g; ++n) {
        const int c = (n - 1) % g, r = (n - 1) / g;
        const jigsaw::Edges a = jigsaw::edgesOf(g, n);
        if (c + 1 < g) {
            const jigsaw::Edges b = jigsaw::edgesOf(g, n + 1);
            for (float y = 0.02f; y < 1; y += 0.013f)
                for (float x = 0.7f; x < 1.3f; x += 0.011f) {
                    const float da = jigsaw::pieceDistance(a, {x, y});
                    const float db = jigsaw::pieceDistance(b, {x - 1, y});
                    if (std::fabs(da) < 1e-3f || std::fabs(db) < 1e-3f) continue;  // on the cut
                    EXPECT_NE(da < 0, db < 0) << n << " at " << x << "," << y;
                }
        }
        if (r + 1 < g) {
            const jigsaw::Edges b = jigsaw::edgesOf(g, n + g);  // below: its top is y = 1
            for (float x = 0.02f; x < 1; x += 0.013f)
                for (float y = -0.3f; y < 0.3f; y += 0.011f) {
                    const float da = jigsaw::pieceDistance(a, {x, y});
                    const float db = jigsaw::pieceDistance(b, {x, y + 1});
                    if (std::fabs(da) < 1e-3f || std::fabs(db) < 1e-3f) continue;
                    EXPECT_NE(da < 0, db < 0) << n << " at " << x << "," << y;
                }
        }
    }
}

TEST(JigsawCut, APieceCarriesItsPartOfThePictureInsideItsMargin) {
    // Each quarter of the picture in its own colour: place 4 of a 2 × 2 board is the lower right.
    Image picture(200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            picture.set(x, y,
                        {static_cast<uint8_t>(x < 100 ? 200 : 20),
                         static_cast<uint8_t>(y < 100 ? 200 : 20), 90, 255});
    const Image piece = jigsaw::cutPiece(picture, 2, 4);
    ASSERT_EQ(piece.width(), 150);  // 100 px a side plus a quarter on each side
    ASSERT_EQ(piece.height(), 150);
    const Rgba8 centre = piece.at(75, 75);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 20);
    EXPECT_EQ(centre.g, 20);
    EXPECT_EQ(piece.at(2, 2).a, 0);      // the margin's corner is empty
    EXPECT_EQ(piece.at(147, 75).a, 0);   // the right edge is the board's: no knob
    EXPECT_EQ(piece.at(75, 147).a, 0);   // the bottom edge too
    EXPECT_GT(piece.at(26, 35).r, 200);  // the straight parts of the cut are drawn white
    EXPECT_TRUE(jigsaw::cutPiece(picture, 2, 5).empty());
    EXPECT_TRUE(jigsaw::cutPiece(Image(), 2, 1).empty());
}

}  // namespace

// Jigsaw cuts: neighbours interlock exactly (each point near an edge belongs to one of the two
// pieces), the board's border stays straight, a cut piece carries its picture and margin, and
// the cuts skip no pixel their distances reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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

uint8_t byteOf(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The cuts worked out at every pixel from pieceDistance alone, for the quick cuts to match.
Image pieceByEveryPixel(const Image& picture, int g, int n) {
    const int size = static_cast<int>(std::lround(picture.width() / static_cast<float>(g) * 1.5f));
    const float px = static_cast<float>(size) / 1.5f,
                cell = picture.width() / static_cast<float>(g);
    const float cellY = picture.height() / static_cast<float>(g);
    const int col = (n - 1) % g, row = (n - 1) / g;
    Image out(size, size);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const float x = (i + 0.5f) / px - 0.25f, yDown = (j + 0.5f) / px - 0.25f;
            const float d = jigsaw::pieceDistance(jigsaw::edgesOf(g, n), {x, 1 - yDown}) * px;
            if (0.5f - d <= 0) continue;
            const Rgba8 c = picture.at(
                std::clamp(static_cast<int>((col + x) * cell), 0, picture.width() - 1),
                std::clamp(static_cast<int>((row + yDown) * cellY), 0, picture.height() - 1));
            const float w = std::clamp(d + 2.5f + 0.5f, 0.0f, 1.0f) * 0.9f;
            auto mix = [w](uint8_t v) { return byteOf(v / 255.0f * (1 - w) + w); };
            out.set(i, j, {mix(c.r), mix(c.g), mix(c.b), byteOf(0.5f - d)});
        }
    return out;
}

Image outlineByEveryPixel(int g, int size) {
    Image out(size, size);
    const float px = static_cast<float>(size) / g, half = std::max(1.5f, px * 0.02f);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const float x = (i + 0.5f) / px, yDown = (j + 0.5f) / px;
            const int r = std::min(g - 1, static_cast<int>(yDown));
            const int c = std::min(g - 1, static_cast<int>(x));
            float d = 1e9f;  // knobs reach into the orthogonal neighbours only
            for (const auto& [dr, dc] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int rr = r + dr, cc = c + dc;
                if (rr < 0 || cc < 0 || rr >= g || cc >= g) continue;
                const float dp = jigsaw::pieceDistance(jigsaw::edgesOf(g, rr * g + cc + 1),
                                                       {x - cc, 1 - (yDown - rr)});
                d = std::min(d, std::fabs(dp) * px);
            }
            const float line = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
            const float halo = std::clamp(half * 2.2f + 0.5f - d, 0.0f, 1.0f) * 0.45f;
            const float a = line + halo * (1 - line);
            if (a > 0)
                out.set(i, j, {byteOf(line / a), byteOf(line / a), byteOf(line / a), byteOf(a)});
        }
    return out;
}

bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

TEST(JigsawCut, CutsMatchTheirDistancesWorkedOutAtEveryPixel) {
    Image picture(360, 330);  // not square, nor a multiple of the board
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.set(x, y,
                        {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 3),
                         static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(128 + (x + y) % 128)});
    for (const int g : {2, 3, 5})
        for (int n = 1; n <= g * g; ++n)
            EXPECT_TRUE(
                samePixels(jigsaw::cutPiece(picture, g, n), pieceByEveryPixel(picture, g, n)))
                << g << " piece " << n;
    for (const int g : {3, 4})
        for (const int size : {90, 257})
            EXPECT_TRUE(samePixels(jigsaw::cutOutline(g, size), outlineByEveryPixel(g, size)))
                << g << " outline " << size;
}

}  // namespace

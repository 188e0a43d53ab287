// Layout arithmetic: rectangles in their parents, corner offsets, canvas scale, grid cells.
#include <gtest/gtest.h>

#include "engine/ui/layout_math.h"

using namespace engine;

namespace {

// Each component is compared with a small tolerance, because anchors and pivots such as 0.3 are
// not exact in floating point.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.width, want.width, 1e-4);
    EXPECT_NEAR(got.height, want.height, 1e-4);
}

TEST(LayoutMath, RectangleInItsParentByAnchorsPivotAndSize) {
    // A 400 x 200 parent with its pivot in the middle.
    const Rect parent = layout::localRect({400, 200}, {0.5f, 0.5f});
    struct Case {
        const char* what;
        RectPlacement p;
        Rect want;
    };
    // The placement lists both anchors, the pivot, the anchored position and the size relative to
    // the anchors' span. For "centred" the pivot lands at (10, 20), so the left edge is 10 - 25 =
    // -15 and the lower edge 20 - 15 = 5. For the top strip the anchors span half of 400, giving a
    // width of 200 + 0; its pivot is at y = 100 - 10 = 90, and 30 of height puts the lower edge at
    // 60.
    const Case cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30}},
         {-15, 5, 50, 30}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}},
         {-190, -95, 380, 190}},
        {"lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}}, {-195, -95, 10, 10}},
        {"upper-right corner, pivot there",
         {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10}},
         {185, 85, 10, 10}},
        {"upper-right corner, pivot centred",
         {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-5, -5}, {10, 10}},
         {190, 90, 10, 10}},
        // With stretched anchors the pivot does not move the rectangle.
        {"horizontal stretch, pivot left",
         {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 40}},
         {-200, -20, 400, 40}},
        {"horizontal stretch, pivot right",
         {{0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {0, 40}},
         {-200, -20, 400, 40}},
        {"top strip from the anchors' span",
         {{0.25f, 1}, {0.75f, 1}, {0.5f, 1}, {0, -10}, {0, 30}},
         {-100, 60, 200, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect got = layout::rectInParent(parent, c.p);
        expectRect(got, c.want);
        // The inverse gives the anchored position back from the pivot's place.
        const Vec2 local = layout::pivotInParent(parent, c.p);
        const Vec2 back = layout::anchoredFromLocal(parent, c.p, local);
        EXPECT_NEAR(back.x, c.p.anchoredPosition.x, 1e-4);
        EXPECT_NEAR(back.y, c.p.anchoredPosition.y, 1e-4);
    }
}

TEST(LayoutMath, CornerOffsetsMoveOneCornerAndKeepTheOther) {
    const Rect parent = layout::localRect({400, 200}, {0.5f, 0.5f});
    // An off-centre pivot makes the test strict: moving one corner changes the size, and the
    // anchored position must then change by an amount that depends on the pivot, or the other
    // corner would shift.
    RectPlacement p{{0, 0}, {1, 1}, {0.3f, 0.7f}, {0, 0}, {0, 0}};
    layout::setOffsetMin(p, {10, 20});
    layout::setOffsetMax(p, {-30, -40});
    // The offsets count from the parent's own corners here: the lower-left is (-200 + 10, -100 +
    // 20) = (-190, -80), the upper-right is (200 - 30, 100 - 40) = (170, 60), so the size is 360 x
    // 140.
    expectRect(layout::rectInParent(parent, p), {-190, -80, 360, 140});
    EXPECT_NEAR(layout::offsetMin(p).x, 10, 1e-4);
    EXPECT_NEAR(layout::offsetMax(p).y, -40, 1e-4);
    // Moving the lower-left corner again leaves the upper-right one where it was.
    layout::setOffsetMin(p, {0, 0});
    // The upper-right corner is still (170, 60), so the size grows to 370 x 160.
    expectRect(layout::rectInParent(parent, p), {-200, -100, 370, 160});
}

TEST(LayoutMath, CanvasIs720UnitsTallAndAsWideAsTheScreenShape) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 size;
    };
    // The scale is the screen height over 720, and the canvas size is the screen divided by it.
    // 1024 x 768 gives about 1.067 and a width of 960, while 2400 x 1080 gives 1.5 and a width of
    // 1600.
    const Case cases[] = {
        {{1280, 720}, 1, {1280, 720}},           {{1920, 1080}, 1.5f, {1280, 720}},
        {{2400, 1080}, 1.5f, {1600, 720}},  // a long phone: more width, same height
        {{1024, 768}, 768.0f / 720, {960, 720}}, {{640, 360}, 0.5f, {1280, 720}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(layout::canvasScale(c.screen), c.scale, 1e-5);
        const Vec2 s = layout::canvasSize(c.screen);
        EXPECT_NEAR(s.x, c.size.x, 1e-3);
        EXPECT_NEAR(s.y, c.size.y, 1e-3);
    }
}

// Grid cells as (column from the left, row from the top) for 10 x 10 cells, 2 apart.
std::vector<std::pair<int, int>> cellsOf(const GridSettings& g, Vec2 area, int count) {
    std::vector<std::pair<int, int>> out;
    // A cell and its gap take 12 units, so dividing by 12 gives the index. The 0.5 makes the cast
    // round to the nearest cell: an x of 24 gives 2.5 and so column 2. This holds only for cells
    // of this size and spacing, without large padding.
    for (const Rect& r : layout::gridCells(g, area, count))
        out.push_back({static_cast<int>(r.x / 12 + 0.5f), static_cast<int>(r.y / 12 + 0.5f)});
    return out;
}

TEST(LayoutMath, GridFillsFromEachStartCornerAlongEachAxis) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int count;
        Cells want;
    };
    // Five cells leave the last line short, which shows where filling ends. With three columns
    // there are two rows, so from lower-left the first cell is (0, 1) and the short row is the
    // upper one. Two fixed rows also give three columns, since five cells need 5 / 2 rounded up.
    const Case cases[] = {
        {"upper-left, rows",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"upper-right, rows",
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {"lower-left, rows",
         GridCorner::LowerLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}},
        {"lower-right, rows",
         GridCorner::LowerRight,
         GridAxis::Horizontal,
         GridConstraint::FixedColumnCount,
         3,
         {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}}},
        {"upper-left, columns",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         GridConstraint::FixedColumnCount,
         3,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {"lower-right, columns",
         GridCorner::LowerRight,
         GridAxis::Vertical,
         GridConstraint::FixedColumnCount,
         3,
         {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}}},
        {"fixed rows, upper-left",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::FixedRowCount,
         2,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"fixed rows, columns first",
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         GridConstraint::FixedRowCount,
         2,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridSettings g;
        g.cellSize = {10, 10};
        g.spacing = {2, 2};
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        g.constraint = c.constraint;
        g.constraintCount = c.count;
        // The used block is 34 x 22, so the area leaves 2 units spare each way. However the block
        // is aligned, a shift of at most 2 cannot change the rounded index.
        EXPECT_EQ(cellsOf(g, {36, 24}, 5), c.want);
    }
}

TEST(LayoutMath, GridStartingUpperRightFillsEachRowLeftwards) {
    // W columns by H rows: child z*W + x lands in row z from the top and column x from the
    // right, the half-turned board a maze needs.
    const int W = 4, H = 3;
    GridSettings g;
    g.cellSize = {10, 10};
    g.spacing = {2, 2};
    g.startCorner = GridCorner::UpperRight;
    g.startAxis = GridAxis::Horizontal;
    g.constraint = GridConstraint::FixedRowCount;
    // Only the rows are fixed; the width of 4 follows from 12 cells in 3 rows. With W = 4, child 5
    // has z = 1 and x = 1 and is expected at column 2, row 1.
    g.constraintCount = H;
    const auto cells = cellsOf(g, {48, 36}, W * H);
    for (int z = 0; z < H; ++z)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(cells[static_cast<size_t>(z * W + x)], std::make_pair(W - 1 - x, z))
                << "x=" << x << " z=" << z;
}

TEST(LayoutMath, GridAlignsTheUsedBlockAndHonoursPadding) {
    GridSettings g;
    g.cellSize = {10, 10};
    g.spacing = {2, 2};
    // The order is left, right, top, bottom, as the expectations below show: the inner area starts
    // at (4, 8) and ends at 100 - 6 and 100 - 10.
    g.padding = {4, 6, 8, 10};
    g.constraint = GridConstraint::FixedColumnCount;
    g.constraintCount = 3;  // block of 34 x 22 for 5 cells
    g.childAlignment = Alignment::MiddleCenter;
    auto cells = layout::gridCells(g, {100, 100}, 5);
    // Inner area 90 x 82 starts at (4, 8); the block is centred in it.
    EXPECT_FLOAT_EQ(cells[0].x, 4 + (90 - 34) * 0.5f);
    EXPECT_FLOAT_EQ(cells[0].y, 8 + (82 - 22) * 0.5f);
    g.childAlignment = Alignment::LowerRight;
    cells = layout::gridCells(g, {100, 100}, 5);
    // Cell 2 closes the full first row and so touches the right padding. Cell 4 is second in the
    // last row, so only its bottom edge meets the padding.
    EXPECT_FLOAT_EQ(cells[2].x + cells[2].width, 100 - 6);
    EXPECT_FLOAT_EQ(cells[4].y + cells[4].height, 100 - 10);

    // A flexible grid takes as many columns as fit.
    g.constraint = GridConstraint::Flexible;
    g.childAlignment = Alignment::UpperLeft;
    cells = layout::gridCells(g, {100, 100}, 9);
    // 90 units take 7 columns of 10 with gaps of 2.
    EXPECT_FLOAT_EQ(cells[6].y, cells[0].y);
    // Seven columns need 7 * 10 + 6 * 2 = 82 units and eight would need 94, so index 6 ends the
    // first row and index 7 starts the second.
    EXPECT_FLOAT_EQ(cells[7].x, cells[0].x);
    EXPECT_GT(cells[7].y, cells[0].y);
    EXPECT_TRUE(layout::gridCells(g, {100, 100}, 0).empty());
}

}  // namespace

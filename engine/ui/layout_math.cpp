// Pure layout arithmetic of UI rectangles, the canvas scale and grid arrangements.
#include "engine/ui/layout_math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Computes rectangle placements, the canvas scale and grid cells from the arguments alone, keeping
// no state. anchorReference() is the base of the placement functions: pivotInParent() adds the
// anchored position to it, anchoredFromLocal() subtracts it again, and rectInParent() lays the
// rectangle around the resulting pivot. The offset functions express the same placement as two
// corners. Placements have y up, but gridCells() measures y downwards, so its results must be
// flipped before they become anchored positions.
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

namespace layout {

Vec2 anchorReference(const Rect& parentLocal, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    // With stretched anchors the reference slides between them with the pivot, so a pivot
    // change moves the rectangle, not its anchored position.
    const Vec2 anchor = lerp(anchorMin, anchorMax, pivot);
    // For a parent 200 wide with a centred pivot, min is -100; anchors 0 and 1 with a pivot of
    // 0.25 put the reference at -100 + 50 = -50.
    return parentLocal.min() + mul(parentLocal.size(), anchor);
}

Vec2 pivotInParent(const Rect& parentLocal, const RectPlacement& p) {
    return anchorReference(parentLocal, p.anchorMin, p.anchorMax, p.pivot) + p.anchoredPosition;
}

Vec2 anchoredFromLocal(const Rect& parentLocal, const RectPlacement& p, Vec2 local) {
    return local - anchorReference(parentLocal, p.anchorMin, p.anchorMax, p.pivot);
}

Rect rectInParent(const Rect& parentLocal, const RectPlacement& p) {
    const Vec2 size = rectSize(parentLocal.size(), p.anchorMin, p.anchorMax, p.sizeDelta);
    const Vec2 at = pivotInParent(parentLocal, p);
    const Rect own = localRect(size, p.pivot);
    return {at.x + own.x, at.y + own.y, size.x, size.y};
}

Vec2 offsetMin(const RectPlacement& p) {
    return p.anchoredPosition - mul(p.sizeDelta, p.pivot);
}

Vec2 offsetMax(const RectPlacement& p) {
    return p.anchoredPosition + mul(p.sizeDelta, Vec2{1, 1} - p.pivot);
}

void setOffsetMin(RectPlacement& p, Vec2 value) {
    // The difference is taken before either field changes, as offsetMin() reads both. With size
    // 100, pivot 0.5 and position 0, moving the corner from -50 to -30 gives size 80 and position
    // 10, so the upper corner stays at 10 + 40 = 50.
    const Vec2 d = value - offsetMin(p);
    p.sizeDelta -= d;
    p.anchoredPosition += mul(d, Vec2{1, 1} - p.pivot);
}

void setOffsetMax(RectPlacement& p, Vec2 value) {
    const Vec2 d = value - offsetMax(p);
    p.sizeDelta += d;
    // The pivot takes its own share of the growth, which cancels out in offsetMin() and leaves the
    // lower corner in place.
    p.anchoredPosition += mul(d, p.pivot);
}

float canvasScale(Vec2 screenPixels) {
    // A screen without height gets scale 1, so canvasSize() can divide by the result.
    return screenPixels.y > 0 ? screenPixels.y / kReferenceHeight : 1.0f;
}

Vec2 canvasSize(Vec2 screenPixels) {
    const float s = canvasScale(screenPixels);
    if (screenPixels.y <= 0) return {kReferenceWidth, kReferenceHeight};
    // A 1920 × 1080 screen has scale 1.5 and so a canvas of 1280 × 720.
    return {screenPixels.x / s, kReferenceHeight};
}

}  // namespace layout

namespace layout {

std::vector<Rect> gridCells(const GridSettings& g, Vec2 area, int count) {
    std::vector<Rect> out;
    // Later clamps use the count as their upper bound and 1 as their lower, so it must be at least
    // 1 from here on.
    if (count <= 0) return out;
    const float stepX = g.cellSize.x + g.spacing.x;
    const float stepY = g.cellSize.y + g.spacing.y;
    const float innerW = area.x - (g.padding.left + g.padding.right);
    const float innerH = area.y - (g.padding.top + g.padding.bottom);
    auto fitting = [](float inner, float spacing, float step) {
        // Cells that do not advance would divide by zero; they count as unlimited, and the clamps
        // below cut that down to the children present.
        if (step <= 0) return INT_MAX;
        // One spacing is added because the last cell has no gap after it: 320 of room with cells
        // of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding errors from
        // losing a cell that just fits, and at least one cell is allowed even when none fits.
        return std::max(1, static_cast<int>(std::floor((inner + spacing + 0.001f) / step)));
    };
    // Dividing first avoids the overflow that a + b - 1 would cause when b is INT_MAX.
    auto ceilDiv = [](int a, int b) { return b <= 0 ? 1 : a / b + (a % b > 0 ? 1 : 0); };

    int cellsX = 1, cellsY = 1;
    const int fixed = std::max(1, g.constraintCount);
    if (g.constraint == GridConstraint::FixedColumnCount) {
        cellsX = fixed;
        if (count > cellsX) cellsY = ceilDiv(count, cellsX);
    } else if (g.constraint == GridConstraint::FixedRowCount) {
        cellsY = fixed;
        if (count > cellsY) cellsX = ceilDiv(count, cellsY);
    } else {
        cellsX = fitting(innerW, g.spacing.x, stepX);
        cellsY = fitting(innerH, g.spacing.y, stepY);
    }

    int perLine, usedX, usedY;
    if (g.startAxis == GridAxis::Horizontal) {
        perLine = cellsX;
        // Only cells that are filled count for alignment: 2 children in a grid of 5 columns make a
        // block 2 wide.
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, ceilDiv(count, perLine));
    } else {
        perLine = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, ceilDiv(count, perLine));
    }
    // The block of used cells is aligned inside the padded area as a whole.
    const float needW = usedX * g.cellSize.x + (usedX - 1) * g.spacing.x;
    const float needH = usedY * g.cellSize.y + (usedY - 1) * g.spacing.y;
    const float startX = g.padding.left + (innerW - needW) * alignmentX(g.childAlignment);
    const float startY = g.padding.top + (innerH - needH) * alignmentFromTop(g.childAlignment);

    const bool fromRight =
        g.startCorner == GridCorner::UpperRight || g.startCorner == GridCorner::LowerRight;
    const bool fromBottom =
        g.startCorner == GridCorner::LowerLeft || g.startCorner == GridCorner::LowerRight;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int cx, cy;
        if (g.startAxis == GridAxis::Horizontal) {
            cx = i % perLine;
            cy = i / perLine;
        } else {
            cx = i / perLine;
            cy = i % perLine;
        }
        // Mirrors within the used block, not the whole grid: with 3 used columns, column 0 becomes
        // column 2.
        if (fromRight) cx = usedX - 1 - cx;
        if (fromBottom) cy = usedY - 1 - cy;
        out.push_back({startX + stepX * cx, startY + stepY * cy, g.cellSize.x, g.cellSize.y});
    }
    return out;
}

}  // namespace layout

}  // namespace engine

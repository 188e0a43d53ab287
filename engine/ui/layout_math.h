// Pure layout arithmetic of UI rectangles, the canvas scale and grid arrangements (y up).
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// What places a rectangle inside its parent. Anchors and pivot are fractions of the parent's
// and of the own rectangle; the anchored position is the pivot's offset from the anchor
// reference point; sizeDelta is the size minus the anchors' span of the parent.
struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
};

namespace layout {

// Size of a rectangle whose parent is `parentSize` wide and tall. Inline, as the next one: the
// layout pass asks them for every rectangle.
inline Vec2 rectSize(Vec2 parentSize, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta) {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}
// A rectangle of `size` in its own space, whose origin is the pivot.
inline Rect localRect(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
// The anchor reference point in the parent's space (origin at the parent's pivot): the point
// the anchored position is measured from.
Vec2 anchorReference(const Rect& parentLocal, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot);
// The pivot's position in the parent's space (the transform's local x, y).
Vec2 pivotInParent(const Rect& parentLocal, const RectPlacement& p);
// The inverse: the anchored position that puts the pivot at `local` in the parent's space.
Vec2 anchoredFromLocal(const Rect& parentLocal, const RectPlacement& p, Vec2 local);
// The rectangle in the parent's space (ignoring the rectangle's own rotation and scale).
Rect rectInParent(const Rect& parentLocal, const RectPlacement& p);

// Offsets of the lower-left and upper-right corners from their anchors.
Vec2 offsetMin(const RectPlacement& p);
Vec2 offsetMax(const RectPlacement& p);
// Move one corner, keeping the other corner where it is.
void setOffsetMin(RectPlacement& p, Vec2 value);
void setOffsetMax(RectPlacement& p, Vec2 value);

// Canvas units: the reference is 720 units tall; the width follows the screen's aspect.
constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;
float canvasScale(Vec2 screenPixels);
Vec2 canvasSize(Vec2 screenPixels);

}  // namespace layout

// Where a grid starts filling and in which direction.
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Inner margins of a box.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct GridSettings {
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Padding padding;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Alignment childAlignment = Alignment::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

namespace layout {

// Cell rectangles for `count` children of a grid whose area is `areaSize`. Each rectangle is
// measured from the area's upper-left corner with y growing downwards (x, y is the cell's
// upper-left corner), in child order.
std::vector<Rect> gridCells(const GridSettings& g, Vec2 areaSize, int count);

}  // namespace layout

}  // namespace engine

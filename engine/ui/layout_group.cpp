// Layout groups: components that place their object's children, run by the layout pass.
#include "engine/ui/layout_group.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Measures a layout group and places its object's children. fitToContent() has to run before
// setLayout(), because placement reads the group's size, which the fit may change. GridLayout
// takes its cells from layout::gridCells(), measured downwards from the upper-left corner, and
// turns them into anchored positions by anchoring each child at (0, 1) and negating y.
Vec2 LayoutGroup::groupSize() const {
    const UiRect* r = object().rect();
    return r ? r->size() : Vec2{};
}

Vec2 LayoutGroup::preferredSize() const {
    return groupSize();
}

void LayoutGroup::fitToContent() {
    UiRect* r = object().rect();
    if (!r || (!sizeToWidth && !sizeToHeight)) return;
    // The call is virtual, so a derived group supplies its content size here; with the base
    // version the size stays as it is. An axis without its flag keeps its current size.
    const Vec2 want = preferredSize();
    Vec2 s = r->size();
    if (sizeToWidth) s.x = want.x;
    if (sizeToHeight) s.y = want.y;
    r->setSize(s);
}

Vec2 LayoutGroup::preferredSizeOf(const SceneObject& child) {
    for (const auto& c : child.components()) {
        if (!c->enabled()) continue;
        // LayoutElement is not a Component, so this casts across to the other base of classes such
        // as TextLabel.
        if (const auto* e = dynamic_cast<const LayoutElement*>(c.get())) return e->preferredSize();
    }
    const UiRect* r = child.rect();
    return r ? r->size() : Vec2{};
}

std::vector<UiRect*> LayoutGroup::rectChildren() const {
    std::vector<UiRect*> out;
    for (const auto& ch : object().children())
        if (ch->activeInHierarchy() && ch->rect()) out.push_back(ch->rect());
    return out;
}

float LayoutGroup::startOffset(int axis, float contentSize) const {
    const Vec2 size = groupSize();
    if (axis == 0) {
        // A group 300 wide with 10 of padding on both sides and content of 200 has a surplus of
        // 80; a factor of 0.5 starts the content at 10 + 40 = 50. Content that is too large makes
        // the surplus negative, and any factor above 0 then starts it before the padding.
        const float surplus = size.x - (contentSize + padding.left + padding.right);
        return padding.left + surplus * alignmentX(childAlignment);
    }
    const float surplus = size.y - (contentSize + padding.top + padding.bottom);
    return padding.top + surplus * alignmentFromTop(childAlignment);
}

void LayoutGroup::setChildAlongAxis(UiRect& child, int axis, float pos, float size) {
    // With both anchors on one point the parent's span is zero, so sizeDelta is the child's whole
    // size.
    child.anchorMin = child.anchorMax = {0, 1};
    Vec2 a = child.anchoredPosition();
    if (axis == 0) {
        child.sizeDelta.x = size;
        a.x = pos + size * child.pivot.x;
    } else {
        child.sizeDelta.y = size;
        // pos grows downwards while y grows upwards: pos 10 and size 40 with a pivot in the middle
        // give -10 - 20 = -30.
        a.y = -pos - size * (1 - child.pivot.y);
    }
    child.setAnchoredPosition(a);
}

GridSettings GridLayout::settings() const {
    GridSettings g;
    g.cellSize = cellSize;
    g.spacing = spacing;
    g.padding = padding;
    g.startCorner = startCorner;
    g.startAxis = startAxis;
    g.childAlignment = childAlignment;
    g.constraint = constraint;
    g.constraintCount = constraintCount;
    return g;
}

void GridLayout::setLayout() {
    const std::vector<UiRect*> children = rectChildren();
    // One cell comes back for each child, in the same order, so cells[i] below is in range.
    const std::vector<Rect> cells =
        layout::gridCells(settings(), groupSize(), static_cast<int>(children.size()));
    // setChildAlongAxis on both axes, with the grid's rectangle taken once: placing children
    // leaves it as it is.
    const UiRect* self = object().rect();
    const Rect local = self ? self->rect() : Rect{};
    for (size_t i = 0; i < children.size(); ++i) {
        UiRect& child = *children[i];
        const Rect& cell = cells[i];
        child.anchorMin = child.anchorMax = {0, 1};
        child.sizeDelta = {cell.width, cell.height};
        child.setAnchoredPositionIn(
            {cell.x + cell.width * child.pivot.x, -cell.y - cell.height * (1 - child.pivot.y)},
            local);
    }
}

Vec2 GridLayout::preferredSize() const {
    const int n = static_cast<int>(rectChildren().size());
    int cols = 1, rows = 1;
    const int fixed = constraintCount > 0 ? constraintCount : 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = fixed;
        // Rounds up so that a part-filled row counts: 7 children in 3 columns need (7 + 2) / 3 = 3
        // rows.
        rows = (n + fixed - 1) / fixed;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        cols = (n + fixed - 1) / fixed;
    } else {
        // Without a fixed count the grid asks for a nearly square block: 7 children give 3 columns
        // and 3 rows. No children give 0 columns, which the next line must not divide by.
        cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        rows = cols > 0 ? (n + cols - 1) / cols : 0;
    }
    // k cells have k - 1 gaps between them: 3 cells of 100 with gaps of 10 span 320. Zero cells
    // span 0, not a negative gap.
    auto span = [](int k, float cell, float gap) { return k > 0 ? k * cell + (k - 1) * gap : 0; };
    return {padding.left + padding.right + span(cols, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

}  // namespace engine

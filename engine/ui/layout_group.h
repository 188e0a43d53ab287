// Layout groups: components that place their object's children, run by the layout pass.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/layout_math.h"

namespace engine {

class UiRect;

// Something with a size it would like to have (a text's size, a group's content size).
class LayoutElement {
  public:
    virtual ~LayoutElement() = default;
    virtual Vec2 preferredSize() const = 0;
};

// The base of components that place their children. The layout pass calls setLayout() once
// per frame, top-down, when the group is enabled on an active object; a disabled group leaves
// its children where it last put them. Derive and override setLayout() (and preferredSize()
// when a parent asks for this group's size).
class LayoutGroup : public Component, public LayoutElement {
  public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    // Before placing its children, the group sets its own size to its preferred size on
    // these axes (a list that grows with its content).
    bool sizeToWidth = false;
    bool sizeToHeight = false;

    virtual void setLayout() = 0;
    // Applies sizeToWidth / sizeToHeight (the layout pass calls it before setLayout()).
    void fitToContent();
    // By default the group's current size.
    Vec2 preferredSize() const override;

    // A child's preferred size: that of its first enabled LayoutElement, else its size.
    static Vec2 preferredSizeOf(const SceneObject& child);

  protected:
    // The active children that have a rectangle, in child order: the ones a group places.
    std::vector<UiRect*> rectChildren() const;
    // Where content of `contentSize` starts along an axis (0: x from the left, 1: y from the
    // top), padding and child alignment included.
    float startOffset(int axis, float contentSize) const;
    // Places a child's rectangle at `pos` (distance from the group's left or top edge) with
    // `size` along one axis; anchors it to the group's upper-left corner.
    static void setChildAlongAxis(UiRect& child, int axis, float pos, float size);
    Vec2 groupSize() const;
};

// Children in a grid of equal cells, filled from a start corner along a start axis; columns
// or rows may be fixed in number. Children are anchored at the grid's upper-left corner and
// sized to the cell; their scale is left alone.
class GridLayout : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void setLayout() override;
    Vec2 preferredSize() const override;
    GridSettings settings() const;
    std::string typeName() const override { return "GridLayout"; }
};

}  // namespace engine

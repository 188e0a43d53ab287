// UI rectangles: anchors, pivot, anchored position and size relative to the parent rectangle.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout_math.h"

namespace engine {

class Canvas;

// The rectangle of a scene object on a canvas. Anchors, pivot and sizeDelta are plain fields;
// the size follows the parent rectangle at once. Local scale and rotation are the transform's.
//
// How it relates to the Transform: the anchored position is the rectangle's own truth, and the
// transform's local x, y (the pivot in the parent's space, origin at the parent's pivot) is
// derived from it whenever the rectangle is read or laid out, so a parent that resizes carries
// its anchored children along. Code may still move a UI object through its transform
// (localPosition, setPosition): the next read of the rectangle adopts that position and turns
// it into the matching anchored position. The transform's z is left alone.
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    UiRect() = default;

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The same with the parent's rectangle (in its own space) given, for a layout group that
    // places many children: see applyPositionIn.
    void setAnchoredPositionIn(Vec2 p, const Rect& parentLocal);
    void setAnchoredX(float x) { setAnchoredPosition({x, anchoredPosition().y}); }
    void setAnchoredY(float y) { setAnchoredPosition({anchoredPosition().x, y}); }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at (0,0)-(1,1) with zero offsets: the rectangle covers its parent.
    void stretchToParent();

    // Corner offsets from the anchors; setting one corner keeps the other in place.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // Size in the parent's units (canvas units under a canvas).
    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Makes the size `s` with the current anchors (changes sizeDelta only).
    void setSize(Vec2 s);
    // The rectangle in its own space: the origin is the pivot.
    Rect rect() const;

    RectPlacement placement() const;
    UiRect* parentRect() const;
    // The canvas this rectangle lives on (the nearest one up the hierarchy), or nullptr.
    Canvas* canvas() const;

    // Corners in world space (screen pixels under a canvas): lower-left, lower-right,
    // upper-right, upper-left.
    std::array<Vec2, 4> worldCorners() const;
    // The screen point in this rectangle's own space (origin at the pivot), projected along
    // the view axis; nullopt when the rectangle is seen edge-on (collapsed, or turned 90°
    // about x or y).
    std::optional<Vec2> screenToLocal(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const;
    // containsScreenPoint without first bringing positions up to date: the hit test, which
    // runs right after a layout pass.
    bool containsScreenPointLaidOut(Vec2 screen) const;
    Vec2 worldCenter() const;

    // Writes the transform's local x, y from the anchored position (adopting any position set
    // through the transform first). The layout pass calls it top-down every frame.
    void applyPosition() const;
    // applyPosition with the parent's rectangle (in its own space) given, as the layout pass
    // knows it. Nothing is done when the parent's rectangle, the placement and the transform's
    // x, y are bit for bit what they were when this rectangle last wrote its position: the
    // result would be the same, so a UI at rest costs a comparison per rectangle.
    void applyPositionIn(const Rect& parentLocal) const;

    void onAttached() override;
    void onDetached() override;
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "UiRect"; }

  private:
    void adoptTransformPosition() const;
    void syncChain() const;
    Rect parentLocalRect() const;

    mutable Vec2 anchoredPosition_{};
    // The local x, y this rectangle last wrote; a different value means code moved the
    // transform, which is then adopted.
    mutable Vec2 writtenLocal_{};
    // True until attached, on a new rectangle only: a copy keeps the position it copied.
    Unshared<bool> fresh_{true};
    // Every input of the last position written, and that position (see applyPositionIn).
    struct Placed {
        Rect parent;
        RectPlacement placement;
        Vec2 local;
    };
    mutable Unshared<bool> placedValid_;
    mutable Placed placed_{};
};

}  // namespace engine

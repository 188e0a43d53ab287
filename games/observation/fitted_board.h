// A board built at one fixed size in its own units and scaled, in the layout pass, to the largest
// size that fits the part of its parent the game's time bar and brain meter leave free.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/layout_group.h"

namespace observation {

// Positions inside the board (cup slots, the ball's track) stay in the board's own units on
// every screen; only the board's scale follows the screen, so a resize mid-tween moves nothing.
class FittedBoard : public engine::LayoutGroup {
  public:
    engine::Vec2 designSize{1000, 500};
    // Room kept free at each edge of the parent, in the parent's units (the time bar and the
    // reward stars above, the brain meter on the left).
    float left = 0, top = 0, right = 0, bottom = 0;
    float maxScale = 1.6f;  // a big tablet gets a big board, not a huge one

    void setLayout() override;
    // The scale of the last layout pass.
    float scale() const { return scale_; }
    std::string typeName() const override { return "FittedBoard"; }

  private:
    float scale_ = 1;
};

// The rectangle {x, y, width, height} (x, y its lower-left corner) the board takes in an area of
// `area` with the given free edges, and its scale: the arithmetic of FittedBoard.
struct Fit {
    engine::Rect rect;
    float scale = 1;
};
Fit fitBoard(engine::Vec2 area, engine::Vec2 designSize, float left, float top, float right,
             float bottom, float maxScale);

}  // namespace observation

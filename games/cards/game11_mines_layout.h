// The mines screen's layout: the biggest cells the screen allows, the board beside or below the
// corner of the home button, the flag-mode and help buttons next to it.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/layout_group.h"

namespace engine {
class SceneObject;
}

namespace mines {

// Canvas units.
inline constexpr float kEdge = 6;        // from the screen edges to the grid
inline constexpr float kMaxCell = 110;   // so a small grid does not grow huge
inline constexpr float kButtonGap = 14;  // between the buttons of the column or row

struct Arrangement {
    float cell = 0;           // the cells' side
    engine::Rect grid;        // the cells' area, lower-left corner from the canvas's
    bool beside = true;       // buttons in a column under the home button (else a row beside it)
    engine::Vec2 flagButton;  // lower-left corners of the two buttons
    engine::Vec2 helpButton;
};

// The grid of C × R cells as large as possible on a canvas of `canvas` units, clear of the
// home button: to the right of a column that holds it and the two buttons (wide screens), or
// under a row that does (narrow ones), whichever gives bigger cells.
Arrangement arrange(engine::Vec2 canvas, int C, int R);

// On an object covering the canvas: places the board (so that the controller's cell formula,
// half a cell of room around the grid, lands the cells on the arrangement's grid), re-places
// the cells by their x, y with that formula, sizes the frame behind them and puts the buttons
// in their column or row. Runs in every layout pass, so a resize re-lays the whole board.
class MinesLayout : public engine::LayoutGroup {
  public:
    int cols = 10;
    int rows = 6;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* background = nullptr;
    engine::SceneObject* flagButton = nullptr;
    engine::SceneObject* helpButton = nullptr;

    void setLayout() override;
    std::string typeName() const override { return "MinesLayout"; }
};

}  // namespace mines

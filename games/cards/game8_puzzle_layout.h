// The jigsaw screen's layout: the tray's grid of loose pieces, and the puzzle (board beside
// tray, in the puzzle's own units) scaled as large as the screen allows beside the home button.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/layout_group.h"

namespace engine {
class SceneObject;
}

namespace jigsaw {

// Puzzle units: the board is kBoardSize square, its places 200, 150 or 120 on a side.
inline constexpr float kBoardSize = 600;
inline constexpr float kTrayGap = 40;  // between the board and the tray
inline constexpr float kTrayPad = 40;  // room for the knobs of the tray's outer pieces

// Places the children (the loose pieces, in child order) centred in cells of cellSize, a row
// of `columns` at a time from the upper left, and sizes itself to the grid. Their size and
// scale are left alone. Disabled once play starts, so the pieces stay where it put them.
class TrayGrid : public engine::LayoutGroup {
  public:
    engine::Vec2 cellSize{160, 160};
    int columns = 3;

    engine::Vec2 gridSize() const;
    void setLayout() override;
    std::string typeName() const override { return "TrayGrid"; }
};

struct Fit {
    float scale = 0;          // canvas units per puzzle unit
    engine::Rect area;        // the puzzle on the canvas, lower-left corner from the canvas's
    bool beside = true;       // help button in a column under the home button (else in a row)
    engine::Vec2 helpButton;  // its lower-left corner
};
// The puzzle of `design` puzzle units as large as the canvas allows, clear of the home
// button's column (wide screens) or row (narrow ones), which also holds the help button.
Fit fit(engine::Vec2 canvas, engine::Vec2 design);

// On the puzzle object (a child of the canvas): keeps the boards at the left and the tray at
// the right in puzzle units, and fits the whole at a uniform scale in every layout pass; puts
// the help button in the home button's column or row.
class PuzzleLayout : public engine::LayoutGroup {
  public:
    engine::SceneObject* boards[3] = {nullptr, nullptr, nullptr};
    engine::SceneObject* tray = nullptr;
    engine::SceneObject* helpButton = nullptr;

    engine::Vec2 designSize() const;
    void setLayout() override;
    std::string typeName() const override { return "PuzzleLayout"; }
};

}  // namespace jigsaw

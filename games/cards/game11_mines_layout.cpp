// The mines screen's layout arithmetic and the layout pass that applies it.
#include "games/cards/game11_mines_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game11_mines.h"
#include "shell/game_kit.h"

namespace mines {

namespace {

// Puts the object's lower-left corner at the given point whatever its pivot is. The anchored
// position refers to the pivot, so that share of the size is added: corner 100, width 60 and pivot
// 0.5 give 130. A null object or one without a rect is skipped.
void place(engine::SceneObject* o, engine::Vec2 lowerLeft, engine::Vec2 size) {
    engine::UiRect* r = o ? o->rect() : nullptr;
    if (!r) return;
    r->setAnchors({0, 0}, {0, 0});
    r->sizeDelta = size;
    r->setAnchoredPosition({lowerLeft.x + r->pivot.x * size.x, lowerLeft.y + r->pivot.y * size.y});
}

}  // namespace

Arrangement arrange(engine::Vec2 canvas, int C, int R) {
    Arrangement best;
    if (C < 1 || R < 1) return best;
    const float cols = static_cast<float>(C), rows = static_cast<float>(R);
    const float home = game_kit::kHomeSize, margin = game_kit::kMargin;
    const float reserve = margin + home + 8;     // the home button's column or row
    const float top = canvas.y - margin - home;  // the home button's lower edge
    // Tries the buttons in a column beside the grid, then in a row above it, and keeps the larger
    // cell. The comparison is strict, so on a tie, such as both reaching kMaxCell, the column
    // wins.
    for (const bool beside : {true, false}) {
        const engine::Rect area =
            beside ? engine::Rect{reserve, kEdge, canvas.x - reserve - kEdge, canvas.y - 2 * kEdge}
                   : engine::Rect{kEdge, kEdge, canvas.x - 2 * kEdge, canvas.y - reserve - kEdge};
        if (area.width <= 0 || area.height <= 0) continue;
        const float cell = std::min({area.width / cols, area.height / rows, kMaxCell});
        if (cell <= best.cell) continue;
        best.cell = cell;
        best.beside = beside;
        const float w = cell * cols, h = cell * rows;
        best.grid = {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
        if (beside) {
            // Positions are lower-left corners, so each step down the column takes off a gap and a
            // full button height.
            best.flagButton = {margin, top - kButtonGap - home};
            best.helpButton = {margin, top - 2 * (kButtonGap + home)};
        } else {
            best.flagButton = {margin + home + kButtonGap, top};
            best.helpButton = {margin + 2 * (home + kButtonGap), top};
        }
    }
    return best;
}

void MinesLayout::setLayout() {
    engine::UiRect* self = object().rect();
    if (!self) return;
    const Arrangement a = arrange(self->size(), cols, rows);
    // When neither arrangement fits, everything keeps its previous place.
    if (a.cell <= 0) return;
    // The board is the grid grown by half a cell on every side: the controller's formula
    // (min(W / (C+1), H / (R+1)), centred) then gives exactly this cell and grid.
    const float s = a.cell;
    const engine::Vec2 boardSize{s * static_cast<float>(cols + 1),
                                 s * static_cast<float>(rows + 1)};
    // For 10 × 6 cells of 50 the board is 550 × 350, geometry() returns size 50 and offsets of 25,
    // and this half-cell shift puts the first cell exactly at the grid's corner.
    place(board, {a.grid.x - s * 0.5f, a.grid.y - s * 0.5f}, boardSize);
    if (board) {
        const Game11_Mines::Geometry geo =
            Game11_Mines::geometry(boardSize.x, boardSize.y, cols, rows);
        // Cells are placed by their own x and y, not by child order, and children without an
        // Element are left alone. cols and rows must match the controller's grid.
        for (const auto& child : board->children()) {
            const auto* e = child->getComponent<Element>();
            if (!e) continue;
            place(child.get(),
                  {geo.x0 + geo.size * static_cast<float>(e->x),
                   geo.y0 + geo.size * static_cast<float>(e->y)},
                  {geo.size, geo.size});
        }
    }
    // The same 5 extra units as in createBoard, split evenly as a 2.5-unit border.
    place(background, {a.grid.x - 2.5f, a.grid.y - 2.5f}, {a.grid.width + 5, a.grid.height + 5});
    const engine::Vec2 button{game_kit::kHomeSize, game_kit::kHomeSize};
    place(flagButton, a.flagButton, button);
    place(helpButton, a.helpButton, button);
}

}  // namespace mines

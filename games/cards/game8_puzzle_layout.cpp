// The jigsaw screen's layout arithmetic and the layout passes that apply it.
#include "games/cards/game8_puzzle_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shell/game_kit.h"

namespace jigsaw {

namespace {

// Clear space, in canvas units, kept at the canvas edges and between the puzzle and the home
// button.
constexpr float kEdge = 8;

// Anchored at the parent's lower-left corner.
void place(engine::SceneObject* o, engine::Vec2 lowerLeft, engine::Vec2 size) {
    engine::UiRect* r = o ? o->rect() : nullptr;
    if (!r) return;
    r->setAnchors({0, 0}, {0, 0});
    r->sizeDelta = size;
    // The anchored position refers to the pivot, so its share of the size is added: a left edge at
    // 10, width 100 and pivot 0.5 give 60.
    r->setAnchoredPosition({lowerLeft.x + r->pivot.x * size.x, lowerLeft.y + r->pivot.y * size.y});
}

}  // namespace

engine::Vec2 TrayGrid::gridSize() const {
    const int n = static_cast<int>(object().childCount());
    const int cols = std::max(1, columns);
    // Rounds up so that a part-filled row counts, and an empty tray still has one row: 25 pieces
    // in 4 columns need 7.
    const int rows = std::max(1, (n + cols - 1) / cols);
    return {cellSize.x * static_cast<float>(cols), cellSize.y * static_cast<float>(rows)};
}

void TrayGrid::setLayout() {
    engine::UiRect* self = object().rect();
    if (!self) return;
    self->setSize(gridSize());
    const int cols = std::max(1, columns);
    int k = 0;
    // Inactive pieces keep their cell, so pieces that appear one by one never push others.
    for (const auto& child : object().children()) {
        engine::UiRect* r = child->rect();
        if (!r) continue;
        const int c = k % cols, row = k / cols;
        r->setAnchors({0, 1}, {0, 1});
        // The y axis points up, so rows go down as negatives. With 3 columns and 160-unit square
        // cells, k = 4 is column 1, row 1, at (240, -240).
        r->setAnchoredPosition({cellSize.x * (static_cast<float>(c) + 0.5f),
                                -cellSize.y * (static_cast<float>(row) + 0.5f)});
        ++k;
    }
}

// Tries both arrangements and keeps the larger scale; on a tie the column beside the puzzle wins,
// as it is tried first. If neither leaves any room, scale stays 0, and setLayout() then changes
// nothing.
Fit fit(engine::Vec2 canvas, engine::Vec2 design) {
    Fit best;
    if (design.x <= 0 || design.y <= 0) return best;
    const float home = game_kit::kHomeSize, margin = game_kit::kMargin;
    const float reserve = margin + home + kEdge;
    const float top = canvas.y - margin - home;
    for (const bool beside : {true, false}) {
        const engine::Rect area =
            beside ? engine::Rect{reserve, kEdge, canvas.x - reserve - kEdge, canvas.y - 2 * kEdge}
                   : engine::Rect{kEdge, kEdge, canvas.x - 2 * kEdge, canvas.y - reserve - kEdge};
        if (area.width <= 0 || area.height <= 0) continue;
        const float scale = std::min(area.width / design.x, area.height / design.y);
        if (scale <= best.scale) continue;
        best.scale = scale;
        best.beside = beside;
        const float w = design.x * scale, h = design.y * scale;
        // Centres the puzzle along the side with room to spare: a design of 800 by 600 in an area
        // of 1000 by 600 has scale 1 and 100 free on each side.
        best.area = {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
        best.helpButton = beside ? engine::Vec2{margin, top - 2 * kEdge - home}
                                 : engine::Vec2{margin + home + 2 * kEdge, top};
    }
    return best;
}

engine::Vec2 PuzzleLayout::designSize() const {
    const auto* grid = tray ? tray->getComponent<TrayGrid>() : nullptr;
    const engine::Vec2 t = grid ? grid->gridSize() : engine::Vec2{};
    // A 480 by 540 tray gives a width of 600 + 40 + 480 + 40 = 1160 and a height of 620, as 540
    // plus two pads exceeds the board's 600.
    return {kBoardSize + kTrayGap + t.x + kTrayPad, std::max(kBoardSize, t.y + 2 * kTrayPad)};
}

void PuzzleLayout::setLayout() {
    engine::UiRect* self = object().rect();
    engine::UiRect* parent = self ? self->parentRect() : nullptr;
    if (!parent) return;
    const engine::Vec2 design = designSize();
    const Fit f = fit(parent->size(), design);
    if (f.scale <= 0) return;
    // The rectangle keeps puzzle units; the scale makes it the fitted size on the canvas.
    self->pivot = {0, 0};
    // Takes the unscaled design size, because localScale shrinks or enlarges it afterwards; the
    // zero pivot keeps the lower-left corner fixed while it does.
    place(&object(), f.area.min(), design);
    object().transform().localScale = {f.scale, f.scale, 1};
    for (engine::SceneObject* b : boards)
        place(b, {0, (design.y - kBoardSize) * 0.5f}, {kBoardSize, kBoardSize});
    if (const auto* grid = tray ? tray->getComponent<TrayGrid>() : nullptr) {
        const engine::Vec2 t = grid->gridSize();
        place(tray, {kBoardSize + kTrayGap, (design.y - t.y) * 0.5f}, t);
    }
    // Position and size are in canvas units here, so the button must not sit under the scaled
    // puzzle object.
    place(helpButton, f.helpButton, {game_kit::kHomeSize, game_kit::kHomeSize});
}

}  // namespace jigsaw

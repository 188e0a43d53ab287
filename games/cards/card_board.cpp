// Card creation on the shared grid.
#include "games/cards/card_board.h"

#include <set>
#include <string_view>

#include "engine/assets/picture_catalogue.h"
#include "engine/assets/texture_library.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "shell/game_kit.h"

namespace cards {

// Prepares and places boards of square cards. spreadLookAlikes reorders a picture pool,
// createBoard makes the cards and binds them to a game, and CardGrid::setLayout places them again
// in the layout pass. The last two both use computeCardGrid, so they share one arithmetic.
// createBoard first hands its columns and rows to the board's CardGrid and runs that layout,
// because the card size comes from the board's rectangle. setLayout knows the cards only as the
// board's children, so their child order must stay their number order.
void spreadLookAlikes(std::vector<const engine::Texture*>& pool, size_t count) {
    std::vector<const engine::Texture*> chosen, skipped;
    std::set<std::string_view> groups;
    for (const engine::Texture* t : pool) {
        const std::string_view g = t ? engine::lookAlikeGroup(t->name) : std::string_view();
        // The count is tested first, so a full choice registers no more groups. With count 2, the
        // pool cat, tiger, dog becomes cat, dog, tiger.
        if (chosen.size() < count && (g.empty() || groups.insert(g).second))
            chosen.push_back(t);
        else
            skipped.push_back(t);
    }
    chosen.insert(chosen.end(), skipped.begin(), skipped.end());
    pool = std::move(chosen);
}

std::vector<engine::SceneObject*> createBoard(engine::SceneObject& board,
                                              const engine::SceneObject& prefab, int columns,
                                              int rows, const CardBinder& bind) {
    std::vector<engine::SceneObject*> cards;
    if (rows < 1 || columns < 1) return cards;
    if (auto* layout = board.getComponent<CardGrid>()) {
        layout->columns = columns;
        layout->rows = rows;
        layout->setLayout();  // the board's rectangle for this screen, before the cards are sized
    }
    const engine::Vec2 size = board.rect() ? board.rect()->size() : engine::Vec2{};
    const CardGridLayout grid = computeCardGrid(size.x, size.y, columns, rows);
    cards.reserve(static_cast<size_t>(columns * rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            engine::SceneObject* card = board.world().instantiate(prefab, &board);
            engine::Transform& t = card->transform();
            t.localEulerAngles = {};
            t.localScale = {1, 1, 1};
            t.localPosition = grid.position(c, r);
            if (engine::UiRect* rect = card->rect()) rect->setSize({grid.cardSize, grid.cardSize});
            // Called once the card is placed and sized. The number equals its index in `cards`:
            // column 2 of row 1 on 5 columns is 7.
            if (bind) bind(*card, grid.number(c, r));
            cards.push_back(card);
        }
    }
    return cards;
}

void CardGrid::setLayout() {
    engine::UiRect* self = object().rect();
    engine::UiRect* parent = self ? self->parentRect() : nullptr;
    if (!parent || columns < 1 || rows < 1) return;
    // For 5 × 4 this is 6 / 5 = 1.2, the shape at which width and height allow the same card size.
    const float aspect = static_cast<float>(columns + 1) / static_cast<float>(rows + 1);
    const engine::Rect area = game_kit::fitClearOfHome(parent->size(), aspect, tablePad);
    self->setAnchors({0, 0}, {0, 0});
    self->sizeDelta = {area.width, area.height};
    // With both anchors at the parent's corner, the position is that of the pivot: x 20, width 400
    // and pivot 0.5 give 220.
    self->setAnchoredPosition(
        {area.x + self->pivot.x * area.width, area.y + self->pivot.y * area.height});
    grid_ = computeCardGrid(area.width, area.height, columns, rows);

    // The cards' parent rectangle, taken once: placing them leaves it as it is.
    const engine::Rect local = self->rect();
    int k = 0;
    for (const auto& child : object().children()) {
        engine::UiRect* card = child->rect();
        // A child without a rectangle uses up no number, and children beyond the last cell stay
        // where they are.
        if (!card || k >= columns * rows) continue;
        const int c = k % columns, r = k / columns;
        const engine::Vec3 at = grid_.position(c, r);
        card->setAnchors({0, 0}, {0, 0});
        card->sizeDelta = {grid_.cardSize, grid_.cardSize};
        card->setAnchoredPositionIn(
            {at.x + card->pivot.x * grid_.cardSize, at.y + card->pivot.y * grid_.cardSize}, local);
        ++k;
    }

    if (engine::UiRect* t = table ? table->rect() : nullptr) {
        const float pad = grid_.gap + tablePad;
        const float cols = static_cast<float>(columns), rws = static_cast<float>(rows);
        // Three cards of 100 with gaps of 25 span 3 * 125 - 25 = 350; a pad of 25 + 14 on each
        // side makes 428.
        const engine::Vec2 size{grid_.step * cols - grid_.gap + 2 * pad,
                                grid_.step * rws - grid_.gap + 2 * pad};
        t->setAnchors({0, 0}, {0, 0});
        t->sizeDelta = size;
        t->setAnchoredPosition({area.x + grid_.x0 - pad + t->pivot.x * size.x,
                                area.y + grid_.y0 - pad + t->pivot.y * size.y});
    }
}

}  // namespace cards

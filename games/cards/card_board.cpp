// Card creation on the shared grid.
#include "games/cards/card_board.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace cards {

std::vector<engine::SceneObject*> createBoard(engine::SceneObject& board,
                                              const engine::SceneObject& prefab, int columns,
                                              int rows, const CardBinder& bind) {
    std::vector<engine::SceneObject*> cards;
    if (rows < 1 || columns < 1) return cards;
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
            if (bind) bind(*card, grid.number(c, r));
            cards.push_back(card);
        }
    }
    return cards;
}

}  // namespace cards

// Lays out a board of cards from a template on the shared card grid (memory pairs, memory
// pattern, shapes): each game binds the card's click to its own handler.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/layout_group.h"
#include "games/cards/card_grid_layout.h"

namespace engine {
class SceneObject;
struct Texture;
}  // namespace engine

namespace cards {

// Connects a new card to its game: `number` is r * columns + c. Memory pairs binds the button
// on the card's cover, memory pattern the card's own button.
using CardBinder = std::function<void(engine::SceneObject& card, int number)>;

// Moves pictures so that the first `count` hold no two of one look-alike group (cat, tiger
// and lion; see the picture catalogue), keeping the order otherwise: those skipped follow the
// chosen ones. When the pool has fewer groups than `count`, look-alikes fill the rest.
void spreadLookAlikes(std::vector<const engine::Texture*>& pool, size_t count);

// Creates rows × columns copies of `prefab` under `board`, row by row from the bottom row, each
// S × S at its grid position (computeCardGrid on the board rectangle's size), calls `bind` on
// each and returns them in creation order, so the index is the card number. The grid is
// centred when the board's and the template's pivots are at their lower-left corners. No rows,
// no cards.
std::vector<engine::SceneObject*> createBoard(engine::SceneObject& board,
                                              const engine::SceneObject& prefab, int columns,
                                              int rows, const CardBinder& bind);

// The board's layout in the layout pass, so a resize or a rotation re-lays it: the board takes
// the largest rectangle of the grid's proportions ((C+1) : (R+1), which the grid fills with
// even gaps) in its parent, the frame's play area, clear of the home button; its children
// with a rectangle, in child order, are the cards 0, 1, 2 ... placed on the grid; `table`, a
// sibling behind the board, hugs the cards with `tablePad` to spare.
class CardGrid : public engine::LayoutGroup {
  public:
    int columns = 1;
    int rows = 1;
    engine::SceneObject* table = nullptr;
    float tablePad = 14;

    void setLayout() override;
    // The grid as last laid out (card size and positions in the board's units).
    const CardGridLayout& grid() const { return grid_; }
    std::string typeName() const override { return "CardGrid"; }

  private:
    CardGridLayout grid_;
};

}  // namespace cards

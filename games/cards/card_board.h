// Lays out a board of cards from a template on the shared card grid (memory pairs, memory
// pattern, shapes): each game binds the card's click to its own handler.
#pragma once

#include <functional>
#include <vector>

#include "games/cards/card_grid_layout.h"

namespace engine {
class SceneObject;
}

namespace cards {

// Connects a new card to its game: `number` is r * columns + c. Memory pairs binds the button
// on the card's cover, memory pattern the card's own button.
using CardBinder = std::function<void(engine::SceneObject& card, int number)>;

// Creates rows × columns copies of `prefab` under `board`, row by row from the bottom row, each
// S × S at its grid position (computeCardGrid on the board rectangle's size), calls `bind` on
// each and returns them in creation order, so the index is the card number. The grid is
// centred when the board's and the template's pivots are at their lower-left corners. No rows,
// no cards.
std::vector<engine::SceneObject*> createBoard(engine::SceneObject& board,
                                              const engine::SceneObject& prefab, int columns,
                                              int rows, const CardBinder& bind);

}  // namespace cards

// createBoard: copies of the template at the grid positions, sized, numbered row by row from the
// bottom, each handed to the game's binder.
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/scene_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/card_board.h"

using namespace engine;

namespace {

// Builds a small scene with a board and an inactive card template, then runs createBoard on them
// and compares the copies with what computeCardGrid gives for the same board size. SetUp registers
// the scene builder before loading it by name, and the builder fills in the board and template
// pointers that the tests then use. One test checks a full grid of 3 by 4, the other a grid with
// no rows.
class CardBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("CardBoardTest", [this](World& w) {
            SceneObject* canvas = createCanvas(w, "Canvas");
            board = createUiObject(w, "Board", canvas);
            board->rect()->pivot = {0, 0};
            board->rect()->sizeDelta = {500, 660};  // a tall board
            prefab = createUiObject(w, "Card", canvas);
            prefab->rect()->setAnchors({0, 0}, {0, 0});
            prefab->rect()->pivot = {0, 0};
            createUiObject(w, "Tapa", prefab);
            prefab->transform().localScale = {2, 2, 1};  // the copies are set back to 1
            // Copies start from an inactive template, so the activeSelf check below shows that
            // createBoard turns them on.
            prefab->setActive(false);
        });
        ASSERT_TRUE(runner.load("CardBoardTest"));
    }
    SceneRunner runner;
    // Null until the scene builder has run inside load.
    SceneObject* board = nullptr;
    SceneObject* prefab = nullptr;
};

TEST_F(CardBoardTest, CardsSitOnTheGridRowZeroAtTheBottomAndAreBoundByNumber) {
    // Records the binder's calls in order, so entry k must hold both card k and the number k.
    std::vector<std::pair<SceneObject*, int>> bound;
    const auto cards = cards::createBoard(
        *board, *prefab, 3, 4, [&](SceneObject& c, int n) { bound.emplace_back(&c, n); });
    const auto grid = cards::computeCardGrid(500, 660, 3, 4);
    ASSERT_EQ(cards.size(), 12u);
    ASSERT_EQ(bound.size(), 12u);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            // Column 1 of row 2 is card 2 * 3 + 1 = 7.
            const int k = r * 3 + c;
            SCOPED_TRACE(k);
            SceneObject* card = cards[static_cast<size_t>(k)];
            EXPECT_EQ(bound[static_cast<size_t>(k)], std::make_pair(card, k));
            EXPECT_EQ(card->name(), "Card(Clone)");
            EXPECT_EQ(card->parent(), board);
            EXPECT_TRUE(card->activeSelf());
            EXPECT_NE(card->find("Tapa"), nullptr);
            EXPECT_EQ(card->transform().localScale, (Vec3{1, 1, 1}));
            EXPECT_FLOAT_EQ(card->rect()->width(), grid.cardSize);
            EXPECT_FLOAT_EQ(card->rect()->height(), grid.cardSize);
            // Lower-left corners relative to the board's lower-left corner.
            const Vec2 corner = card->rect()->worldCorners()[0] - board->rect()->worldCorners()[0];
            // Here the card size is 125 and the gap 25, so the step is 150; with x0 = 37.5, column
            // 1 starts at 187.5.
            EXPECT_NEAR(corner.x, grid.x0 + grid.step * static_cast<float>(c), 1e-3);
            EXPECT_NEAR(corner.y, grid.y0 + grid.step * static_cast<float>(r), 1e-3);
        }
    // Centred on the board: equal margins on opposite sides.
    const float top = 660 - (grid.y0 + grid.step * 3 + grid.cardSize);
    // Both margins are 42.5: 660 - (42.5 + 450 + 125) at the top.
    EXPECT_NEAR(grid.y0, top, 1e-3);
}

TEST_F(CardBoardTest, NoRowsNoCards) {
    int calls = 0;
    EXPECT_TRUE(
        cards::createBoard(*board, *prefab, 3, 0, [&](SceneObject&, int) { ++calls; }).empty());
    EXPECT_EQ(calls, 0);
    // The template hangs under the canvas, not the board, so it doesn't count here.
    EXPECT_EQ(board->childCount(), 0u);
}

}  // namespace

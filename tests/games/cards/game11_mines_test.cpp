// Mines in its scene: grids and insets by difficulty, the at-least-one-mine rule, the flood,
// flags, help, the two endings with their overlays, and the board on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/image_widget.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game11_mines.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

class Game11MinesTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 3, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game11_Mines", dificultad, seed, screen}));
        game = run.component<Game11_Mines>("Game11_Mines");
        ASSERT_NE(game, nullptr);
        // Every cell has drawn its mine (its own start) before the test looks.
        ASSERT_TRUE(run.runUntil(
            [&] {
                return std::all_of(
                    game->cartas().begin(), game->cartas().end(),
                    [](SceneObject* c) { return c->getComponent<Element>()->hasStarted(); });
            },
            0.05));
    }
    // Lays out the mines from a picture, top row first: '*' a mine, anything else safe. Call it
    // before the 0.1 s unlock, then play from there.
    void setMines(const std::vector<std::string>& rows) {
        ASSERT_EQ(static_cast<int>(rows.size()), game->ROWS);
        for (int y = 0; y < game->ROWS; ++y)
            for (int x = 0; x < game->COLS; ++x)
                cell(x, y)->mine = rows[static_cast<size_t>(game->ROWS - 1 - y)][x] == '*';
        run.runUntil(0.1 + run.dt());
        ASSERT_FALSE(game->stopGame());
    }
    // The covered cells as a picture in the same shape: '#' covered, '.' open.
    std::vector<std::string> coveredMap() const {
        std::vector<std::string> rows;
        for (int y = game->ROWS - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < game->COLS; ++x) row += cell(x, y)->isCovered() ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    Element* cell(int x, int y) const { return game->at(x, y); }
    std::string path(int x, int y) const { return cell(x, y)->object().path(); }
    void tap(int x, int y) { ASSERT_TRUE(run.tap(path(x, y))); }
    bool shown(int x, int y, const char* part) const {
        return cell(x, y)->object().find(part)->activeSelf();
    }
    Color emptyTint(int x, int y) const {
        return cell(x, y)->object().find("empty")->getComponent<RawImageWidget>()->color();
    }
    int mines() const {
        int n = 0;
        for (int x = 0; x < game->COLS; ++x)
            for (int y = 0; y < game->ROWS; ++y) n += cell(x, y)->mine;
        return n;
    }

    game_test::GameRun run;
    Game11_Mines* game = nullptr;
};

// A 10 × 6 fixture: a wall of mines closes off the lower left, a lone mine sits by the right
// part, a column of two at the bottom.
const std::vector<std::string> kFixture = {
    "..*.......",  //
    "..*.......",  //
    "..*..*....",  //
    "***.......",  //
    ".......*..",  //
    ".......*..",  //
};

TEST_F(Game11MinesTest, GridsCellsAndInsetsByDifficulty) {
    struct Case {
        int dificultad, cols, rows;
        float inset;  // of the cover and the open background
    };
    const Case cases[] = {{1, 10, 6, 2.5f}, {2, 20, 12, 1}, {3, 26, 14, 1}, {0, 26, 14, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        start(c.dificultad);
        EXPECT_EQ(game->COLS, c.cols);
        EXPECT_EQ(game->ROWS, c.rows);
        ASSERT_EQ(static_cast<int>(game->cartas().size()), c.cols * c.rows);
        // Column-major creation, named "x,y".
        for (int k : {0, 1, c.rows, c.cols * c.rows - 1}) {
            const Element* e = game->cartas()[static_cast<size_t>(k)]->getComponent<Element>();
            EXPECT_EQ(e->x, k / c.rows);
            EXPECT_EQ(e->y, k % c.rows);
            EXPECT_EQ(e->object().name(), std::to_string(e->x) + "," + std::to_string(e->y));
        }
        // No gaps: each cell's right and top edges are its neighbours' left and bottom edges.
        const auto a = cell(0, 0)->object().rect()->worldCorners();
        const auto b = cell(1, 0)->object().rect()->worldCorners();
        const auto up = cell(0, 1)->object().rect()->worldCorners();
        EXPECT_NEAR(a[1].x, b[0].x, 1e-3);
        EXPECT_NEAR(a[3].y, up[0].y, 1e-3);
        const float s = a[1].x - a[0].x;
        const Vec2 frame = game->boardBackground->object().rect()->size();
        EXPECT_NEAR(frame.x, 5 + s * c.cols, 1e-2);
        EXPECT_NEAR(frame.y, 5 + s * c.rows, 1e-2);
        for (const char* part : {"default", "empty"}) {
            const UiRect* r = cell(3, 2)->object().find(part)->rect();
            EXPECT_FLOAT_EQ(r->offsetMin().x, c.inset) << part;
            EXPECT_FLOAT_EQ(r->offsetMin().y, c.inset) << part;
            EXPECT_FLOAT_EQ(r->offsetMax().x, -c.inset) << part;
            EXPECT_FLOAT_EQ(r->offsetMax().y, -c.inset) << part;
        }
        // Every cell starts covered, with nothing else shown.
        for (const char* part : {"empty", "mine", "text", "help", "mine_selected"})
            EXPECT_FALSE(shown(3, 2, part)) << part;
        EXPECT_TRUE(cell(3, 2)->isCovered());
    }
}

TEST_F(Game11MinesTest, ABoardWithoutMinesGetsExactlyOneWithItsLogLine) {
    start(1);
    for (SceneObject* c : game->cartas()) c->getComponent<Element>()->mine = false;
    EXPECT_TRUE(game->stopGame());
    run.runUntil(0.1 + run.dt());
    EXPECT_FALSE(game->stopGame());
    ASSERT_EQ(mines(), 1);
    for (int x = 0; x < game->COLS; ++x)
        for (int y = 0; y < game->ROWS; ++y)
            if (cell(x, y)->mine) {
                EXPECT_TRUE(run.runner().logged("afegisc mina... en " + std::to_string(x) + " - " +
                                                std::to_string(y)));
            }
}

TEST_F(Game11MinesTest, MinesAreDrawnPerCellByTheDifficultysChanceAndLeftAloneWhenThereAreAny) {
    struct Case {
        int dificultad;
        double chance;
    };
    for (const Case c : {Case{2, 0.05}, Case{3, 0.1}}) {
        SCOPED_TRACE(c.dificultad);
        int total = 0, cells = 0;
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            start(c.dificultad, seed);
            const int before = mines();
            run.runUntil(0.2);
            EXPECT_EQ(mines(), before);  // the board already had mines: none added
            EXPECT_FALSE(run.runner().logged("afegisc mina"));
            total += before;
            cells += game->COLS * game->ROWS;
        }
        EXPECT_NEAR(static_cast<double>(total) / cells, c.chance, c.chance * 0.35);
    }
}

TEST_F(Game11MinesTest, ClicksInTheFirstTenthOfASecondAreIgnored) {
    start(1);
    for (SceneObject* c : game->cartas()) c->getComponent<Element>()->mine = false;
    cell(9, 0)->mine = true;
    tap(0, 5);
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));
    ASSERT_LT(run.now(), 0.1);
    EXPECT_TRUE(cell(0, 5)->isCovered());
    EXPECT_FALSE(game->selectMode());
    EXPECT_EQ(run.played("pop"), 0);
    run.runUntil(0.1 + run.dt());
    tap(0, 5);
    EXPECT_FALSE(cell(0, 5)->isCovered());
    EXPECT_EQ(run.played("pop"), 1);
}

TEST_F(Game11MinesTest, FloodUncoversTheEmptyRegionAndItsOrthogonalRim) {
    start(1);
    setMines(kFixture);
    tap(9, 5);
    // The zero region of the right opens with its numbered rim. The zeros of the lower left
    // stay covered: the rim between them is numbered, and diagonal steps are never taken.
    const std::vector<std::string> expected = {
        "###.......",  //
        "####......",  //
        "######....",  //
        "#######...",  //
        "########..",  //
        "########..",  //
    };
    EXPECT_EQ(coveredMap(), expected);
    const auto* two = cell(8, 1)->object().find("text")->getComponent<TextLabel>();
    EXPECT_TRUE(shown(8, 1, "text"));
    EXPECT_EQ(two->text, "2");
    EXPECT_EQ(two->color(), cell(8, 1)->colors[1]);
    EXPECT_EQ(cell(6, 3)->object().find("text")->getComponent<TextLabel>()->text, "1");
    EXPECT_FALSE(shown(9, 5, "text"));  // zero shows no number
    EXPECT_FALSE(shown(9, 5, "mine"));
    EXPECT_TRUE(shown(9, 5, "empty"));
    EXPECT_EQ(run.played("pop"), 1);
    // A numbered cell opens alone.
    tap(4, 3);
    EXPECT_FALSE(cell(4, 3)->isCovered());
    EXPECT_TRUE(cell(4, 2)->isCovered());
}

TEST_F(Game11MinesTest, FlagsStayInFlagModeAndAreLiftedOutsideIt) {
    start(1);
    setMines(kFixture);
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));
    EXPECT_TRUE(game->selectMode());
    EXPECT_EQ(game->btnSelectMine->color(), Color::white());
    tap(2, 5);  // a mine
    tap(9, 0);  // a safe cell
    tap(9, 0);  // again in flag mode: still flagged
    EXPECT_TRUE(cell(2, 5)->mineSelected);
    EXPECT_TRUE(cell(9, 0)->mineSelected);
    EXPECT_TRUE(shown(9, 0, "mine_selected"));
    EXPECT_TRUE(cell(9, 0)->isCovered());
    EXPECT_EQ(run.played("pop"), 4);

    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));  // off again, without a sound
    EXPECT_FALSE(game->selectMode());
    EXPECT_EQ(game->btnSelectMine->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(run.played("pop"), 4);
    tap(2, 5);  // lifts the flag from the mine, does not uncover it
    EXPECT_FALSE(cell(2, 5)->mineSelected);
    EXPECT_FALSE(shown(2, 5, "mine_selected"));
    EXPECT_TRUE(cell(2, 5)->isCovered());
    EXPECT_EQ(run.played("wrong"), 0);

    // The flood reaches the flagged safe cell: it opens and its flag marker goes.
    tap(9, 5);
    EXPECT_FALSE(cell(9, 0)->isCovered());
    EXPECT_FALSE(shown(9, 0, "mine_selected"));
}

TEST_F(Game11MinesTest, WinNeedsEverySafeCellButNoFlags) {
    start(1);
    setMines(kFixture);
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));
    tap(2, 5);
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));
    tap(9, 5);
    // The rest one cell at a time: only the last safe cell wins.
    std::vector<std::pair<int, int>> left;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 6; ++y)
            if (!cell(x, y)->mine) left.emplace_back(x, y);
    for (const auto& [x, y] : left) {
        if (!cell(x, y)->isCovered()) continue;
        EXPECT_FALSE(game->stopGame()) << x << "," << y;
        tap(x, y);
    }
    EXPECT_TRUE(game->stopGame());
    EXPECT_TRUE(run.runner().logged("you win"));
    const double t0 = run.now();
    EXPECT_EQ(run.played("complete"), 1);
    // Every mine shows; the flagged one on green.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 5}, {0, 2}, {5, 3}, {7, 0}})
        EXPECT_TRUE(shown(x, y, "mine")) << x << "," << y;
    EXPECT_EQ(emptyTint(2, 5), cell(2, 5)->foundTint);
    EXPECT_NE(emptyTint(2, 4), cell(2, 4)->foundTint);
    // Locked for good: help and flag mode do nothing.
    const int pops = run.played("pop");
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnHelp"));
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));
    EXPECT_EQ(run.played("pop"), pops);
    run.runUntil(t0 + 3.0 - run.dt());
    EXPECT_FALSE(game->WinLayer->activeSelf());
    run.runUntil(t0 + 3.0);
    EXPECT_TRUE(game->WinLayer->activeSelf());
    EXPECT_FALSE(game->LoseLayer->activeSelf());
}

TEST_F(Game11MinesTest, AMineLosesShowsEveryMineAndOpensTheLoseOverlayAfterThreeSeconds) {
    start(3);
    setMines({
        "*.........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        ".........................*",
    });
    tap(25, 0);
    const double t0 = run.now();
    EXPECT_TRUE(game->stopGame());
    EXPECT_TRUE(run.runner().logged("you lose"));
    EXPECT_EQ(run.played("wrong"), 1);
    EXPECT_TRUE(shown(0, 13, "mine"));
    EXPECT_TRUE(shown(25, 0, "mine"));
    EXPECT_EQ(emptyTint(25, 0), cell(25, 0)->touchedTint);
    EXPECT_NE(emptyTint(0, 13), cell(0, 13)->touchedTint);
    EXPECT_TRUE(cell(5, 5)->isCovered());  // safe cells stay as they were
    tap(5, 5);
    EXPECT_TRUE(cell(5, 5)->isCovered());
    run.runUntil(t0 + 3.0 - run.dt());
    EXPECT_FALSE(game->LoseLayer->activeSelf());
    run.runUntil(t0 + 3.0);
    EXPECT_TRUE(game->LoseLayer->activeSelf());
    EXPECT_FALSE(game->WinLayer->activeSelf());
}

TEST_F(Game11MinesTest, HelpSwitchesFlagModeOffAndMarksACoveredSafeCell) {
    start(2, 5);
    run.runUntil(0.2);
    ASSERT_TRUE(run.tap("Canvas/Mesa/BtnSelectMine"));
    ASSERT_TRUE(game->selectMode());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(run.tap("Canvas/Mesa/BtnHelp"));
    EXPECT_FALSE(game->selectMode());
    EXPECT_EQ(game->btnSelectMine->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(run.played("pop"), 6);
    int hinted = 0;
    for (int x = 0; x < game->COLS; ++x)
        for (int y = 0; y < game->ROWS; ++y)
            if (shown(x, y, "help")) {
                ++hinted;
                EXPECT_FALSE(cell(x, y)->mine);
                EXPECT_TRUE(cell(x, y)->isCovered());
                tap(x, y);  // uncovering a hinted cell takes its marker away
                EXPECT_FALSE(shown(x, y, "help"));
            }
    EXPECT_GE(hinted, 1);
    EXPECT_LE(hinted, 5);
}

// The grid stays on screen, clear of the home button and of the two buttons, after a resize
// too; the cell sizes are the touch targets reached on each shape.
TEST_F(Game11MinesTest, BoardFitsEveryScreenShapeAndFollowsAResize) {
    struct Case {
        int dificultad;
        Vec2 from, to;
        float minCell;  // canvas units
    };
    const Case cases[] = {
        {3, {1280, 720}, {1280, 720}, 44.5f}, {3, {2400, 1080}, {2400, 1080}, 50},
        {3, {1600, 720}, {1600, 720}, 50},    {3, {1024, 768}, {1024, 768}, 36.4f},
        {2, {1280, 720}, {1280, 720}, 57},    {1, {1024, 768}, {1024, 768}, 90},
        {3, {1280, 720}, {1024, 768}, 36.4f}, {2, {1024, 768}, {2400, 1080}, 58},
    };
    // The shared screen changes not listed above, on the hardest grid: the smallest cells
    // reached on any of the shapes they end on.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const game_test::ScreenChange& c : game_test::kScreenChanges) {
        bool listed = false;
        for (const Case& k : cases)
            listed = listed || (k.dificultad == 3 && k.from == c.from && k.to == c.to);
        if (!listed) all.push_back({3, c.from, c.to, 36.4f});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.from.x << "x" << c.from.y << " -> " << c.to.x << "x"
                                        << c.to.y << " DIFICULTAD " << c.dificultad);
        start(c.dificultad, 3, c.from);
        if (c.to.x != c.from.x || c.to.y != c.from.y) {
            run.runner().resize(c.to);
            run.runner().frame();
        }
        ASSERT_NO_FATAL_FAILURE(game_test::expectBoardFits(
            run, c.to, game->cartas(),
            {"",
             {"Canvas/Home", "Canvas/Mesa/BtnSelectMine", "Canvas/Mesa/BtnHelp"},
             c.minCell,
             1e-3f}));
        // The press lands on the cell that was laid out there.
        run.runUntil(0.2);
        const bool covered = cell(2, 1)->isCovered();
        tap(2, 1);
        EXPECT_TRUE(!cell(2, 1)->isCovered() || !covered || game->stopGame());
    }
}

TEST_F(Game11MinesTest, HomeButtonLeavesForTheMenuMidGame) {
    if (!SceneRegistry::has("MainMenu")) SceneRegistry::add("MainMenu", [](World&) {});
    start(2);
    ASSERT_TRUE(run.tap("Canvas/Home"));
    run.runner().frame();
    EXPECT_EQ(run.world().activeSceneName(), "MainMenu");
}

}  // namespace

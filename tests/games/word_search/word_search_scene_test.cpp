// The word-search scene: drag snapping, finds by dragging on the grid, the flowing word list,
// the top-bar clock, the category page's entrance and continue item, the sequential list and
// the end popup.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/ui/ui.h"
#include "games/word_search/character_grid.h"
#include "games/word_search/ui_screens.h"
#include "games/word_search/utilities.h"
#include "games/word_search/word_list.h"
#include "games/word_search/word_search_controller.h"
#include "tests/support/game_test.h"
#include "ui/tween/tween.h"

using namespace engine;
using namespace WordSearch;

namespace {

// Plays games in the word-search scene with simulated touches, then checks the controller, the
// letter grid, the pages and the labels. The fixture's start() loads the scene and finds the
// components, play() opens a category and waits for its board, and dragWord() turns a placement
// into touches on the letters, so they are called in that order. The words to drag are read from
// the controller's active board instead of being written down here, so the tests don't depend on
// particular words. Only the layout test does without the fixture: it builds its own box of words
// under the scene's canvas.
constexpr const char* kScene = "Game2_WordSearch";
constexpr const char* kCategories = "Canvas/PlayArea/Pages/MainScreen/Content/CategoryList";
constexpr const char* kLetters = "Canvas/PlayArea/Pages/GameScreen/Content/Grid/Letters";

class WordSearchSceneTest : public ::testing::Test {
  protected:
    // Must run before anything else in a test, because the pointers below are null until it has
    // found their components. It returns void since the ASSERT macros leave a function with a
    // plain return.
    void start(int difficulty = 2, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({kScene, difficulty, 3, screen}));
        c = run.component<WordSearchController>(kScene);
        grid = run.component<CharacterGrid>(kLetters);
        screens = UIScreenController::Instance();
        ASSERT_TRUE(c && grid && screens);
    }
    // Taps category k on the list and waits for its board.
    void play(int k) {
        // Gives the category items time to finish their staggered fade-in before the tap.
        run.runFor(1);
        ASSERT_TRUE(run.tap(std::string(kCategories) + "/CategoryItem(Clone)[" + std::to_string(k) +
                            "]/Item"));
        // The board isn't expected to be ready when the tap returns, so this polls the
        // controller's state for up to 3 seconds.
        ASSERT_TRUE(
            run.runUntil([&] { return c->ActiveBoardState() == BoardState::BoardActive; }, 3));
        // cellCentre() reads world positions, so the page has to be at rest before a drag is aimed
        // at its letters.
        run.runFor(0.5);  // the page slide
    }
    // Reads the cell's position afresh on each call, so it stays right after a slide or a resize.
    // A position with no cell gives (0, 0) instead of a null dereference.
    Vec2 cellCentre(Position p) {
        CharacterGridItem* cell = grid->item(p.row, p.col);
        return cell ? cell->object().rect()->worldCenter() : Vec2{};
    }
    // A finger's drag along a placement, from its first letter to its last.
    void dragWord(const WordPlacement& p) {
        // Steps between letters, one fewer than the letters. A five-letter word from row 2, column
        // 3 running straight down (vertical 1, horizontal 0) has n = 4 and ends at row 6, column
        // 3.
        const int n = static_cast<int>(p.word.size()) - 1;
        const Position end{p.startingPosition.row + n * p.verticalDirection,
                           p.startingPosition.col + n * p.horizontalDirection};
        run.runner().press(cellCentre(p.startingPosition));
        // A stop halfway makes the finger move in two stages, so the selection is updated once
        // before it reaches the last letter.
        run.runner().drag((cellCentre(p.startingPosition) + cellCentre(end)) * 0.5f);
        run.runner().drag(cellCentre(end));
        run.runner().release(cellCentre(end));
    }

    // Holds the running scene that the three pointers below look into.
    game_test::GameRun run;
    WordSearchController* c = nullptr;
    CharacterGrid* grid = nullptr;
    UIScreenController* screens = nullptr;
};

TEST_F(WordSearchSceneTest, DragsSnapToTheEightDirectionsAndStayOnTheBoard) {
    start(2);
    play(0);
    struct Case {
        // The finger goes down on from and moves to to; end is the cell where the selection has to
        // stop.
        Position from, to, end;
    };
    const Case cases[] = {
        {{2, 2}, {5, 4}, {5, 5}},  // closer to the diagonal
        {{2, 2}, {6, 3}, {6, 2}},  // closer to the column
        {{4, 1}, {2, 0}, {3, 0}},  // the diagonal would leave the board: clamped
        {{3, 3}, {3, 8}, {3, 8}},  // straight lines stay as they are
        {{5, 5}, {5, 5}, {5, 5}},
    };
    // In these cases the longer of the two offsets sets the length. From (2, 2) to (5, 4) is 3
    // rows and 2 columns, so the diagonal takes 3 steps to (5, 5). From (4, 1) to (2, 0) would
    // take 2 diagonal steps to (2, -1), off the board, so it stops after one at (3, 0).
    for (const Case& k : cases) {
        EXPECT_EQ(grid->snap(k.from, k.to), k.end) << k.to.row << "," << k.to.col;
        // The same case again as a real drag, to show that touch handling ends on the cell that
        // snap() gives.
        run.runner().press(cellCentre(k.from));
        run.runner().drag(cellCentre(k.to));
        ASSERT_NE(grid->lastEndCharacter(), nullptr);
        EXPECT_EQ(grid->lastEndCharacter()->Row, k.end.row);
        EXPECT_EQ(grid->lastEndCharacter()->Col, k.end.col);
        EXPECT_TRUE(grid->selectingHighlight()->object().activeSelf());
        run.runner().release(cellCentre(k.to));
        // The bar shows only while the finger is down, whether or not the letters made a word.
        EXPECT_FALSE(grid->selectingHighlight()->object().activeSelf());
    }
}

TEST_F(WordSearchSceneTest, EveryWordDraggedCompletesTheBoardWithOneSoundAndThePopup) {
    start(1);
    play(1);
    // A copy, so the placements can still be read after the board is completed.
    const Board board = *c->ActiveBoard();
    // With no placements the loop would check nothing, and the later drag of placement 0 would
    // read past the end.
    ASSERT_FALSE(board.wordPlacements.empty());
    for (size_t i = 0; i < board.wordPlacements.size(); ++i) {
        dragWord(board.wordPlacements[i]);
        EXPECT_EQ(c->FoundWords().size(), i + 1);
        EXPECT_EQ(grid->highlights().size(), i + 1) << "a found word keeps its bar";
        // The last word is left out here: finding it completes the board, which is checked after
        // the loop.
        if (i + 1 < board.wordPlacements.size()) {
            EXPECT_EQ(
                run.component<TextLabel>("Canvas/PlayArea/TopBar/GameContent/Inner/Found")->text,
                "Found: " + std::to_string(i + 1) + "/" + std::to_string(board.usedWords.size()));
        }
    }
    EXPECT_EQ(c->ActiveBoardState(), BoardState::Completed);
    // Exact totals, so a sound played twice for one word fails as surely as a missing one.
    EXPECT_EQ(run.played("correct"), static_cast<int>(board.wordPlacements.size()));
    EXPECT_EQ(run.played("complete"), 1);
    auto* popup = run.component<Popup>("Canvas/PlayArea/Pages/GameScreen/Content/CompletePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsDisplayed());
    SceneObject* box = popup->uiContainer;
    EXPECT_LT(box->transform().localScale.x, 0.5f) << "the zoom has only begun";
    // The zoom has to reach full size within this time.
    run.runFor(0.35);
    EXPECT_FLOAT_EQ(box->transform().localScale.x, 1);
    EXPECT_EQ(
        run.component<TextLabel>(
               "Canvas/PlayArea/Pages/GameScreen/Content/CompletePopup/UIContainer/TitleBox/Title")
            ->text,
        "Complete!");
    // A drag after the end judges nothing and only hides its bar.
    dragWord(board.wordPlacements[0]);
    EXPECT_EQ(grid->highlights().size(), board.wordPlacements.size());
    EXPECT_FALSE(grid->selectingHighlight()->object().activeSelf());
    EXPECT_EQ(run.played("complete"), 1);
    // New game: a fresh board of the same category, the popup zooms away.
    ASSERT_TRUE(run.tap(
        "Canvas/PlayArea/Pages/GameScreen/Content/CompletePopup/UIContainer/NewGameButton"));
    ASSERT_TRUE(run.runUntil([&] { return c->ActiveBoardState() == BoardState::BoardActive; }, 3));
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_EQ(c->ActiveCategoryIndex(), 1);
    EXPECT_TRUE(c->FoundWords().empty());
}

// A line that is no word answers with a soft "not this one", unlike the tap of the press; a
// found word does not, and neither does a press that never left its letter.
TEST_F(WordSearchSceneTest, ALineThatIsNoWordSaysNotThisOne) {
    start(1);
    play(1);
    const Board board = *c->ActiveBoard();
    // Three letters along a row that read as no word either way.
    std::optional<WordPlacement> line;
    for (int r = 0; r < board.rowSize && !line; ++r) {
        Word w;
        for (int k = 0; k < 3; ++k) w.push_back(board.boardCharacters[r][k]);
        const Word back(w.rbegin(), w.rend());
        bool isWord = false;
        for (const Word& u : board.usedWords) isWord = isWord || u == w || u == back;
        if (!isWord) line = WordPlacement{w, {r, 0}, 0, 1};
    }
    ASSERT_TRUE(line);
    const int taps = run.played("tap");
    dragWord(*line);
    EXPECT_EQ(run.played("not_this_one"), 1);
    EXPECT_EQ(run.played("tap"), taps + 1) << "the press's own tap";
    EXPECT_TRUE(c->FoundWords().empty());

    run.runner().press(cellCentre({0, 0}));
    run.runner().release(cellCentre({0, 0}));
    dragWord(board.wordPlacements[0]);
    EXPECT_EQ(run.played("not_this_one"), 1);
    EXPECT_EQ(run.played("correct"), 1);
}

TEST_F(WordSearchSceneTest, TheMainPageShowsItsItemsInTurnAndOffersTheBoardInProgress) {
    start(2);
    play(3);
    const Board board = *c->ActiveBoard();
    // Three finds leave the board unfinished, and the same number must turn up in the continue
    // item and again after coming back.
    for (int i = 0; i < 3; ++i) dragWord(board.wordPlacements[static_cast<size_t>(i)]);
    ASSERT_TRUE(run.tap("Canvas/PlayArea/TopBar/BackButton"));
    // The waits below are points on the run's clock, counted from here.
    const double shown = run.now();
    SceneObject* item4 = run.find(std::string(kCategories) + "/CategoryItem(Clone)[4]/Item");
    auto* group = item4->getComponent<TransparencyGroup>();
    // Two steps short of the end of item 4's wait, so the alpha must still be exactly 0.
    run.runUntil(shown + 0.4 - 2 * run.dt());
    EXPECT_FLOAT_EQ(group->alpha, 0) << "item 4 waits 0.2 + 0.05 x 4 s";
    // Half a second after the wait ends, the fade has to be complete.
    run.runUntil(shown + 0.9);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(
        run.find("Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent")->activeInHierarchy());
    EXPECT_EQ(run.component<TextLabel>(
                     "Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent/WordsFound")
                  ->text,
              "Words Found: 3/" + std::to_string(board.usedWords.size()));
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    // The back key on the game page goes back a page, as the arrow does.
    ASSERT_TRUE(run.tap("Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent"));
    run.runFor(0.5);
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    run.runner().key("escape");
    run.runFor(0.5);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    // Continue returns to the same board.
    ASSERT_TRUE(run.tap("Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent"));
    run.runFor(0.5);
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(c->FoundWords().size(), 3u);
}

// With a board in progress the category page shows the continue strip under the categories:
// nothing overlaps, and the strip's name and count each stay on one line inside it.
TEST_F(WordSearchSceneTest, TheContinueStripCoversNoCategoryAndItsTextFits) {
    const std::string content = "Canvas/PlayArea/Pages/MainScreen/Content";
    struct Box {
        float l, b, r, t;
    };
    const auto box = [&](const std::string& path) {
        const auto k = run.find(path)->rect()->worldCorners();
        return Box{k[0].x, k[0].y, k[2].x, k[2].y};
    };
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{1600, 720}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        start(2, screen);
        play(3);
        dragWord(c->ActiveBoard()->wordPlacements[0]);
        ASSERT_TRUE(run.tap("Canvas/PlayArea/TopBar/BackButton"));
        run.runFor(1.5);
        const Box strip = box(content + "/ContinueContent");
        for (int k = 0; k < 10; ++k) {
            const Box item =
                box(std::string(kCategories) + "/CategoryItem(Clone)[" + std::to_string(k) + "]/Item");
            EXPECT_GE(item.b, strip.t) << "category " << k << " clear of the strip";
            EXPECT_GE(item.b, 0);
        }
        for (const char* name : {"/Category", "/WordsFound"}) {
            auto* label = run.component<TextLabel>(content + "/ContinueContent" + name);
            const Box b = box(content + "/ContinueContent" + name);
            const Vec2 need = label->preferredSize();
            EXPECT_LE(need.x, b.r - b.l + 0.5f) << name << " on one line";
            EXPECT_LE(need.y, b.t - b.b + 0.5f) << name;
            EXPECT_GE(b.b, strip.b);
            EXPECT_LE(b.t, strip.t);
        }
    }
}

// A board restored from the save file is laid out exactly like the fresh one: the same cells at
// the same pitch, the gaps as much smaller than the scene's spacing as the cells are than their
// largest size.
TEST_F(WordSearchSceneTest, ARestoredBoardIsLaidOutLikeAFreshOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mindora-ws-restore-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    struct Layout {
        float cell, pitchX, pitchY;
    };
    const auto layout = [&] {
        const auto size = [&](int r, int col) { return grid->item(r, col)->object().rect()->size(); };
        const auto at = [&](int r, int col) { return cellCentre({r, col}); };
        return Layout{size(0, 0).x, at(0, 1).x - at(0, 0).x, at(0, 0).y - at(1, 0).y};
    };
    ASSERT_TRUE(run.start({kScene, 2, 3, {1280, 720}, 1, dir}));
    c = run.component<WordSearchController>(kScene);
    grid = run.component<CharacterGrid>(kLetters);
    play(3);
    const Layout fresh = layout();
    EXPECT_NEAR(fresh.pitchX - fresh.cell, grid->spacing.x * fresh.cell / grid->maxCellSize, 1e-3);
    dragWord(c->ActiveBoard()->wordPlacements[0]);
    run.runFor(0.5);
    run.world().loadScene("MainMenu");
    run.runFor(0.2);

    ASSERT_TRUE(run.start({kScene, 2, 3, {1280, 720}, 1, dir}));
    c = run.component<WordSearchController>(kScene);
    grid = run.component<CharacterGrid>(kLetters);
    run.runFor(1);
    ASSERT_TRUE(run.tap("Canvas/PlayArea/Pages/MainScreen/Content/ContinueContent"));
    run.runFor(0.6);
    ASSERT_EQ(c->FoundWords().size(), 1u) << "the saved board";
    const Layout restored = layout();
    EXPECT_NEAR(restored.cell, fresh.cell, 1e-3);
    EXPECT_NEAR(restored.pitchX, fresh.pitchX, 1e-3);
    EXPECT_NEAR(restored.pitchY, fresh.pitchY, 1e-3);
    std::filesystem::remove_all(dir);
}

TEST_F(WordSearchSceneTest, SequentialModeShowsOneWordAndSlidesTheNextIn) {
    start(1);
    run.runFor(1);
    // The mode is set on the controller before the category starts, without going through the
    // pages' buttons.
    c->SetSelectedMode(2);
    c->StartCategory(2);
    ASSERT_TRUE(run.runUntil([&] { return c->ActiveBoardState() == BoardState::BoardActive; }, 3));
    auto* list = run.component<WordList>("Canvas/PlayArea/Pages/GameScreen/Content/WordListPanel");
    ASSERT_NE(list, nullptr);
    const Board board = *c->ActiveBoard();
    ASSERT_GE(board.usedWords.size(), 2u);
    EXPECT_EQ(list->currentSequentialWord(), board.usedWords[0]);
    // Fetched before the word is found, so the same item can be followed as it slides out and is
    // switched off.
    WordListItem* first = list->wordListItems().at(board.usedWords[0]);
    // The placement is looked up by its text, so the test doesn't rely on placements being in the
    // same order as usedWords.
    for (const WordPlacement& p : board.wordPlacements)
        if (p.word == board.usedWords[0]) dragWord(p);
    EXPECT_EQ(list->currentSequentialWord(), board.usedWords[1]);
    EXPECT_NE(Tween::GetTween(&first->object(), TweenType::PositionX), nullptr) << "slides out";
    // Long enough for both slides: the old item must be inactive by then and the new one at rest
    // at x = 0.
    run.runFor(1.1);
    EXPECT_FALSE(first->object().activeSelf());
    WordListItem* second = list->wordListItems().at(board.usedWords[1]);
    EXPECT_NEAR(second->object().rect()->anchoredPosition().x, 0, 0.5f);
}

TEST(WordListLayout, TwelveWordsFlowIntoThreeRowsAndTheClockReadsMinutes) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({kScene, 1}));
    World& w = run.world();
    SceneObject* box = createUiObject(w, "Box", w.find("Canvas"));
    box->rect()->sizeDelta = {1000, 400};
    auto* layout = box->addComponent<WordListLayoutGroup>();
    layout->rows = 3;
    layout->spacing = 10;
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = createUiObject(w, "Word", box);
        o->rect()->sizeDelta = {100, 40};
    }
    // An idle pool item is no word: it neither widens the rows nor takes a place.
    SceneObject* idle = createUiObject(w, "Idle", box);
    // Wide enough to show if it were counted: the total would grow from 1310 to 2220, and a third
    // of it from about 437 to 740.
    idle->rect()->sizeDelta = {900, 40};
    idle->setActive(false);
    layout->setLayout();
    // Each row ends once it reaches a third of the whole width (12 x 100 + 11 x 10) / 3.
    std::vector<float> ys;
    // Counts rows by the changes in y from one active child to the next, which works because the
    // words are laid out in child order. The half-unit tolerance absorbs rounding within a row.
    for (const auto& child : box->children()) {
        if (!child->activeSelf()) continue;
        const float y = child->rect()->anchoredPosition().y;
        if (ys.empty() || std::abs(ys.back() - y) > 0.5f) ys.push_back(y);
    }
    EXPECT_EQ(ys.size(), 3u);
    // Three rows of 40 with two gaps of 10 between them make 140.
    EXPECT_FLOAT_EQ(layout->preferredSize().y, 40 * 3 + 2 * 10);

    // The first entry is spelled out as a pair to give the list its element type. The cases cover
    // seconds padded to two digits (65 is 1:05), a negative time shown as zero, and minutes that
    // reach two digits.
    for (auto [s, text] : {std::pair{10, "0:10"},
                           {75, "1:15"},
                           {65, "1:05"},
                           {0, "0:00"},
                           {-3, "0:00"},
                           {600, "10:00"}})
        EXPECT_EQ(TopBar::clockText(s), text);
}

TEST_F(WordSearchSceneTest, TheGridFollowsAResizeAndKeepsItsBars) {
    start(3, {1600, 720});
    play(0);
    dragWord(c->ActiveBoard()->wordPlacements[0]);
    ASSERT_EQ(grid->highlights().size(), 1u);
    run.runner().resize({1024, 768});
    // One frame lets the layout take up the new size before positions are read.
    run.runner().frame();
    // Corner 0 serves as the lower left and corner 2 as the upper right.
    const auto board = grid->object().rect()->worldCorners();
    for (int r = 0; r < 12; ++r)
        for (int col = 0; col < 12; ++col) {
            const Vec2 p = cellCentre({r, col});
            EXPECT_TRUE(p.x > board[0].x && p.x < board[2].x && p.y > board[0].y &&
                        p.y < board[2].y);
        }
    EXPECT_LE(board[2].x, 1024);
    // The bar still runs over its word: its middle lies between its end letters.
    const WordPlacement& w = c->ActiveBoard()->wordPlacements[0];
    const int n = static_cast<int>(w.word.size()) - 1;
    const Vec2 a = cellCentre(w.startingPosition);
    const Vec2 b = cellCentre({w.startingPosition.row + n * w.verticalDirection,
                               w.startingPosition.col + n * w.horizontalDirection});
    // The bar was made at the old size, so its centre matches the new midpoint of the word only if
    // it was moved along with the letters.
    const Vec2 mid = grid->highlights()[0]->object().rect()->worldCenter();
    EXPECT_NEAR(mid.x, (a.x + b.x) / 2, 2);
    EXPECT_NEAR(mid.y, (a.y + b.y) / 2, 2);
    // Letters a finger hits: at least 44 canvas units on the hardest board at 4:3.
    EXPECT_GE(grid->currentCellSize(), 44);
}

TEST_F(WordSearchSceneTest, AHiddenPageStaysOutOfSightWhenTheScreenWidens) {
    start(2, {1280, 720});
    run.runFor(1);
    for (Vec2 screen : {Vec2{1600, 720}, Vec2{2400, 1000}}) {
        run.runner().resize(screen);
        run.runner().frame();  // the new layout
        run.runner().frame();  // the page follows it
        const auto page =
            run.world().find("Canvas/PlayArea/Pages/GameScreen")->rect()->worldCorners();
        EXPECT_LE(page[2].x, 0.5f) << "the game page shows at " << screen.x << "x" << screen.y;
    }
    // The page still slides in when asked for.
    play(0);
    EXPECT_NEAR(run.world().find("Canvas/PlayArea/Pages/GameScreen")->rect()->worldCorners()[0].x,
                0, 1);
}

}  // namespace

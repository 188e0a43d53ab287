// Sudoku in its scene: reveals per difficulty, selection shading, digit entry, the check with
// its red marks, help and its limits, the clock, any correct solution winning, and the layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/image_widget.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/sudoku/game_controller.h"
#include "games/sudoku/sudoku_solver.h"
#include "tests/support/game_test.h"

using namespace engine;
using Grid = GameController::Grid;

namespace {

const std::string kBoard = "Canvas/PlayArea/Sudoku/Board/";
const std::string kPad = "Canvas/PlayArea/Sudoku/Pad/";

std::string cellPath(int row, int col) {
    return kBoard + "Cell" + std::to_string(col) + "-" + std::to_string(row);
}

class Game4SudokuTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 3, Vec2 screen = {1280, 720}, int language = 1) {
        ASSERT_TRUE(run.start({"Game4_Sudoku", dificultad, seed, screen, language}));
        game = run.component<GameController>("Game4_Sudoku");
        ASSERT_NE(game, nullptr);
    }
    // A finger on the cell, then on a pad key ("Key5", "Erase", "Check", "Help").
    void tapCell(int row, int col) { ASSERT_TRUE(run.tap(cellPath(row, col))); }
    void tapKey(const std::string& key) { ASSERT_TRUE(run.tap(kPad + key)); }
    void enter(int row, int col, int digit) {
        tapCell(row, col);
        tapKey(digit == -1 ? "Erase" : "Key" + std::to_string(digit));
    }
    TextLabel* label(int r, int c) const { return game->field(r, c); }
    std::string text(int r, int c) const { return label(r, c)->text; }
    Color background(int r, int c) const { return game->background(r, c)->color(); }
    bool fixed(int r, int c) const { return game->puzzleGrid()[r][c] > 0; }
    int openCount() const {
        int n = 0;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) n += text(r, c).empty();
        return n;
    }
    bool helpShown() const { return game->helpButton->activeSelf(); }
    // The first open cell in row-major order.
    std::pair<int, int> firstOpen() const {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (text(r, c).empty()) return {r, c};
        return {-1, -1};
    }
    // Writes digits straight into the labels, as if typed, without the entry's check.
    void fillAllBut(int keepOpen) {
        int open = openCount();
        for (int r = 0; r < 9 && open > keepOpen; ++r)
            for (int c = 0; c < 9 && open > keepOpen; ++c)
                if (text(r, c).empty()) {
                    label(r, c)->text = std::to_string(game->board()[r][c]);
                    --open;
                }
    }

    game_test::GameRun run;
    GameController* game = nullptr;
};

// A complete grid that keeps the puzzle's fixed cells but differs from the generated grid.
std::optional<Grid> otherSolution(const Grid& puzzle, const Grid& generated) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            if (puzzle[r][c]) continue;
            for (int v = 1; v <= 9; ++v) {
                if (v == generated[r][c]) continue;
                Grid g = puzzle;
                g[r][c] = v;
                if (auto done = sudoku::complete(g, &generated)) return done;
            }
        }
    return std::nullopt;
}

TEST(SudokuSolver, CompletesKeepingTheDigitsAndPrefersTheGivenGrid) {
    Orvane::SudokuGenerator::SudokuBoard board;
    const Grid generated = board.Board();
    const Grid puzzle = board.GetPuzzle();
    // With the generated grid preferred, its own puzzle completes to it.
    auto done = sudoku::complete(puzzle, &generated);
    ASSERT_TRUE(done);
    EXPECT_EQ(*done, generated);
    // Without a preference it is still a valid grid keeping every given.
    done = sudoku::complete(puzzle);
    ASSERT_TRUE(done);
    EXPECT_EQ(sudoku::complete(*done), done);  // a full valid grid completes to itself
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (puzzle[r][c]) {
                EXPECT_EQ((*done)[r][c], puzzle[r][c]);
            }
}

TEST(SudokuSolver, RefusesBrokenRulesAndBoardsWithoutACompletion) {
    Grid g{};
    EXPECT_TRUE(sudoku::complete(g));  // the empty board has completions
    struct Case {
        const char* what;
        Grid grid;
    };
    Grid row{}, col{}, box{}, range{}, stuck{};
    row[0][0] = row[0][8] = 5;
    col[0][4] = col[7][4] = 2;
    box[3][3] = box[5][5] = 9;
    range[4][4] = 10;
    // No rule broken, yet (0, 0) sees 1 ... 8 in its row and 9 in its column.
    for (int c = 1; c <= 8; ++c) stuck[0][c] = c;
    stuck[5][0] = 9;
    for (const Case& k : {Case{"row", row}, Case{"column", col}, Case{"box", box},
                          Case{"out of range", range}, Case{"no candidate", stuck}}) {
        SCOPED_TRACE(k.what);
        EXPECT_FALSE(sudoku::complete(k.grid));
    }
}

TEST_F(Game4SudokuTest, RevealsPerDifficultyAndHelpHiddenFromTheStartOnEasy) {
    struct Case {
        int dificultad, reveals;
        bool help;
    };
    for (const Case k : {Case{1, 30, false}, Case{2, 10, true}, Case{3, 0, true}}) {
        SCOPED_TRACE(k.dificultad);
        start(k.dificultad);
        int black = 0, fixedCells = 0;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                fixedCells += fixed(r, c);
                // Every fixed cell shows the answer; the rest are empty.
                EXPECT_EQ(text(r, c), fixed(r, c) ? std::to_string(game->board()[r][c]) : "");
                black += fixed(r, c) && label(r, c)->color() == Color::black();
            }
        EXPECT_EQ(black, k.reveals);
        EXPECT_EQ(run.played("pop"), k.reveals);
        EXPECT_EQ(openCount(), 81 - fixedCells);
        if (k.dificultad == 3) {
            EXPECT_EQ(openCount(), 54);
        }
        EXPECT_EQ(helpShown(), k.help);
    }
}

TEST_F(Game4SudokuTest, CaptionsFollowTheLanguage) {
    struct Case {
        int language;
        const char *help, *check;
    };
    for (const Case k :
         {Case{1, "Help", "Check"}, Case{2, "Ayuda", "Corregir"}, Case{3, "Ajuda", "Verifica"}}) {
        start(2, 3, {1280, 720}, k.language);
        EXPECT_EQ(game->txtHelp->text, k.help);
        EXPECT_EQ(game->txtCheck->text, k.check);
        EXPECT_EQ(game->Timer->text, "Time: 00:00");  // never translated
    }
}

TEST_F(Game4SudokuTest, SelectionRestoresTheShadingThenHighlightsRowColumnAndCell) {
    start(2);
    const Color white = Color::white();
    auto shade = [&](int r, int c) {
        return (r >= 3 && r <= 5) == (c >= 3 && c <= 5) ? game->colorBoard : white;
    };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) EXPECT_EQ(background(r, c), shade(r, c));
    tapCell(1, 7);
    EXPECT_EQ(run.played("tap"), 1);
    EXPECT_EQ(game->touchX(), 1);
    EXPECT_EQ(game->touchY(), 7);
    tapCell(5, 2);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            const Color want = r == 5 && c == 2   ? game->colorLineCenter
                               : r == 5 || c == 2 ? game->colorLine
                                                  : shade(r, c);
            EXPECT_EQ(background(r, c), want);
        }
}

TEST_F(Game4SudokuTest, EntriesIgnoreFixedCellsAndNoSelectionButAlwaysSound) {
    start(3);
    tapKey("Key4");  // nothing selected yet
    EXPECT_EQ(run.played("pop"), 1);
    int fr = -1, fc = -1;
    for (int r = 0; r < 9 && fr < 0; ++r)
        for (int c = 0; c < 9 && fr < 0; ++c)
            if (fixed(r, c)) fr = r, fc = c;
    const std::string before = text(fr, fc);
    const Color colour = label(fr, fc)->color();
    enter(fr, fc, before == "1" ? 2 : 1);
    enter(fr, fc, -1);
    EXPECT_EQ(text(fr, fc), before);
    EXPECT_EQ(label(fr, fc)->color(), colour);
    EXPECT_EQ(run.played("pop"), 3);

    const auto [r, c] = firstOpen();
    enter(r, c, 7);
    EXPECT_EQ(text(r, c), "7");
    EXPECT_EQ(label(r, c)->color(), game->colorNewNumber);
    enter(r, c, -1);
    EXPECT_EQ(text(r, c), "");
    EXPECT_EQ(run.played("pop"), 5);
}

TEST_F(Game4SudokuTest, CheckMarksEmptyAndWrongRedKeepsRightAndLaterEntriesRecolour) {
    start(3);
    const Grid& ans = game->board();
    // Right digits agree with the generated grid; a wrong one repeats a digit of its row.
    const auto [r, c] = firstOpen();
    enter(r, c, ans[r][c]);
    int wr = -1, wc = -1, given = 0;
    for (int cc = 0; cc < 9 && wr < 0; ++cc)
        if (fixed(r, cc)) given = game->puzzleGrid()[r][cc];
    for (int cc = 0; cc < 9 && wr < 0; ++cc)
        if (!fixed(r, cc) && cc != c) wr = r, wc = cc;
    enter(wr, wc, given);
    tapKey("Check");
    EXPECT_EQ(run.played("hint"), 1);
    EXPECT_EQ(label(r, c)->color(), game->colorNewNumber);
    EXPECT_EQ(label(wr, wc)->color(), GameController::kRed);  // breaks every solution
    int red = 0;
    for (int rr = 0; rr < 9; ++rr)
        for (int cc = 0; cc < 9; ++cc) {
            if (fixed(rr, cc)) {
                EXPECT_NE(label(rr, cc)->color(), GameController::kRed);
            }
            if (text(rr, cc).empty()) {
                EXPECT_EQ(label(rr, cc)->color(), GameController::kRed);
            }
            red += label(rr, cc)->color() == GameController::kRed;
        }
    EXPECT_EQ(red, 54 - 1);
    // Erasing a red cell leaves it red; a later entry turns it the entry colour.
    enter(wr, wc, -1);
    EXPECT_EQ(label(wr, wc)->color(), GameController::kRed);
    enter(wr, wc, ans[wr][wc]);
    EXPECT_EQ(label(wr, wc)->color(), game->colorNewNumber);
    EXPECT_FALSE(game->stopGame());
}

// An empty label draws nothing, so a check marks the empty cells themselves: the mark shows on
// every empty cell and only there, stays over a selection, and goes when a digit is entered.
TEST_F(Game4SudokuTest, CheckShowsEveryEmptyCellUntilADigitIsEntered) {
    start(1);
    const auto marked = [&](int rr, int cc) {
        SceneObject* m = game->emptyMark(rr, cc);
        return m && m->activeInHierarchy();
    };
    const auto [r, c] = firstOpen();
    for (int rr = 0; rr < 9; ++rr)
        for (int cc = 0; cc < 9; ++cc) EXPECT_FALSE(marked(rr, cc));
    tapKey("Check");
    int shown = 0;
    for (int rr = 0; rr < 9; ++rr)
        for (int cc = 0; cc < 9; ++cc) {
            EXPECT_EQ(marked(rr, cc), text(rr, cc).empty()) << rr << "," << cc;
            shown += marked(rr, cc);
        }
    EXPECT_GT(shown, 0);
    // The mark is drawn over the cell's background, visibly red.
    const auto* picture = game->emptyMark(r, c)->getComponent<ImageWidget>();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->color().a, 0.3f);
    EXPECT_GT(picture->color().r, picture->color().g + 0.3f);

    enter(r, c, game->board()[r][c]);
    EXPECT_FALSE(marked(r, c));
    enter(r, c, -1);  // erased again: no mark until the next check
    EXPECT_FALSE(marked(r, c));
    tapKey("Check");
    EXPECT_TRUE(marked(r, c));
}

// The puzzles have no uniqueness check: another correct solution must win, and only digits
// that no solution can hold with the others are marked.
TEST_F(Game4SudokuTest, AnyCorrectSolutionWinsAndItsDigitsAreNeverMarkedRed) {
    // Most hard puzzles have several solutions; take the first seed whose puzzle does.
    std::optional<Grid> other;
    for (uint32_t seed = 1; seed <= 20 && !other; ++seed) {
        start(3, seed);
        other = otherSolution(game->puzzleGrid(), game->board());
    }
    ASSERT_TRUE(other);
    ASSERT_NE(*other, game->board());
    int differing = 0, entered = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) differing += (*other)[r][c] != game->board()[r][c];
    ASSERT_GT(differing, 0);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            if (fixed(r, c)) continue;
            if (++entered == 20) {
                // Part way: the check marks only the empty cells, and help reveals digits of
                // the solution the child is on.
                tapKey("Check");
                for (int rr = 0; rr < 9; ++rr)
                    for (int cc = 0; cc < 9; ++cc)
                        EXPECT_EQ(label(rr, cc)->color() == GameController::kRed,
                                  text(rr, cc).empty());
                EXPECT_EQ(game->answer(), *other);
            }
            enter(r, c, (*other)[r][c]);
        }
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("complete"), 1);
    const double t0 = run.now();
    run.runUntil(t0 + 3.0 - run.dt());
    EXPECT_FALSE(game->WinLayer->activeSelf());
    run.runUntil(t0 + 3.0);
    EXPECT_TRUE(game->WinLayer->activeSelf());
}

TEST_F(Game4SudokuTest, TheLastRightDigitWinsWithoutCheckAndStopsTheClock) {
    start(1);
    run.runFor(2);
    std::pair<int, int> last{-1, -1};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (!fixed(r, c)) {
                if (last.first >= 0)
                    enter(last.first, last.second, game->board()[last.first][last.second]);
                last = {r, c};
            }
    EXPECT_FALSE(game->stopGame());
    enter(last.first, last.second, game->board()[last.first][last.second]);
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("complete"), 1);
    EXPECT_EQ(run.played("hint"), 0);
    // After the win: selection still answers; entries, checks and help do nothing.
    const int taps = run.played("tap");
    tapCell(0, 0);
    EXPECT_EQ(run.played("tap"), taps + 1);
    const std::string clock = game->Timer->text;
    run.runFor(5);
    EXPECT_EQ(game->Timer->text, clock);
    EXPECT_TRUE(game->WinLayer->activeSelf());
    game->onClickHelp();
    game->OnCheckButtonPressed(true);
    EXPECT_EQ(run.played("hint"), 0);
    EXPECT_EQ(run.played("complete"), 1);
}

TEST_F(Game4SudokuTest, HelpRevealsUntilElevenOpenCellsOrTheCounterRunsOut) {
    // The counter: ten reveals keep the button, the eleventh hides it.
    start(3);
    for (int k = 1; k <= 11; ++k) {
        tapKey("Help");
        EXPECT_EQ(game->HELP_CLICKS, 10 - k);
        EXPECT_EQ(openCount(), 54 - k);
        EXPECT_EQ(helpShown(), k < 11) << k;
    }
    EXPECT_EQ(run.played("pop"), 11);
    // Revealed digits are the answer's, in the help colour, and stay writable.
    int helped = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (!fixed(r, c) && !text(r, c).empty()) {
                ++helped;
                EXPECT_EQ(text(r, c), std::to_string(game->board()[r][c]));
                EXPECT_EQ(label(r, c)->color(), game->colorHelpNumber);
            }
    EXPECT_EQ(helped, 11);

    // Eleven or fewer open cells hide it at once.
    start(3);
    fillAllBut(12);
    game->onClickHelp();
    EXPECT_TRUE(helpShown());
    game->onClickHelp();
    EXPECT_FALSE(helpShown());
    EXPECT_EQ(openCount(), 10);
}

TEST_F(Game4SudokuTest, HelpWithNoOpenCellOnlyRunsTheSilentCheck) {
    start(2);
    fillAllBut(0);
    const int pops = run.played("pop");
    game->onClickHelp();
    EXPECT_EQ(game->HELP_CLICKS, 10);
    EXPECT_EQ(run.played("pop"), pops);
    EXPECT_EQ(run.played("hint"), 0);
    EXPECT_TRUE(game->stopGame());  // the full, right board wins through that check
}

TEST_F(Game4SudokuTest, ClockCountsMinutesAndSeconds) {
    start(3);
    EXPECT_EQ(game->Timer->text, "Time: 00:00");
    run.runFor(75.0);
    EXPECT_EQ(game->Timer->text, "Time: 01:15");
    EXPECT_EQ(game->elapsedSeconds(), 75);
    // A new game starts the clock over.
    game->OnNewGameButtonPressed();
    EXPECT_EQ(game->Timer->text, "Time: 00:00");

    // Hours are not shown: an hour, a minute and fifteen seconds read 01:15 again.
    SceneRunner::Options o;
    o.difficulty = 3;
    o.dt = 1;
    SceneRunner slow(o);
    ASSERT_TRUE(slow.load("Game4_Sudoku"));
    slow.frame();
    auto* clock = slow.component<GameController>("Game4_Sudoku");
    const double t0 = slow.world().time();
    while (slow.world().time() < t0 + 3675 - 1e-9) slow.frame();
    EXPECT_EQ(clock->elapsedSeconds(), 3675);
    EXPECT_EQ(clock->Timer->text, "Time: 01:15");
}

TEST_F(Game4SudokuTest, BoardAndPadFitEveryScreenShapeAndFollowAResize) {
    struct Case {
        Vec2 screen, after;
    };
    const Case cases[] = {{{1280, 720}, {1024, 768}},
                          {{1024, 768}, {1600, 720}},
                          {{1600, 720}, {2400, 1080}},
                          {{2400, 1080}, {1280, 720}}};
    for (const Case& k : cases) {
        start(2, 3, k.screen);
        for (const Vec2 screen : {k.screen, k.after}) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
            if (screen.x != k.screen.x) {
                run.runner().resize(screen);
                run.runner().frame();
            }
            const float unit = screen.y / 720;  // pixels per canvas unit
            const auto home = run.find("Canvas/Home")->rect()->worldCorners();
            auto inside = [&](const std::string& path, float minSide) {
                SCOPED_TRACE(path);
                const auto r = run.find(path)->rect()->worldCorners();
                EXPECT_GE(r[0].x, -0.5f);
                EXPECT_GE(r[0].y, -0.5f);
                EXPECT_LE(r[2].x, screen.x + 0.5f);
                EXPECT_LE(r[2].y, screen.y + 0.5f);
                EXPECT_TRUE(r[0].x >= home[2].x - 0.5f || r[2].y <= home[0].y + 0.5f);
                EXPECT_GE((r[2].x - r[0].x) / unit, minSide);
                EXPECT_GE((r[2].y - r[0].y) / unit, minSide);
            };
            inside(cellPath(0, 0), 64);
            inside(cellPath(8, 8), 64);
            for (const char* key : {"Key1", "Key9", "Erase", "Check", "Help"})
                inside(kPad + key, 64);
            inside(kPad + "Timer", 30);
        }
        // Still playable after the resize.
        const auto [r, c] = firstOpen();
        enter(r, c, 5);
        EXPECT_EQ(text(r, c), "5");
    }
}

}  // namespace

// Memory pattern in its scene: boards and coloured counts per difficulty, the show-and-cover
// timeline, clicks and their penalties, the time-out, the reward steps, the win and the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game10_memory2.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

// The game's own sounds; the soft "tap" answers a tap the game does not take.
const char* const kGameSounds[] = {"card_flip", "hint",     "correct", "wrong",
                                   "lose",      "complete", "time_up"};

// Each test loads the scene with start(), moves the clock through `run`, taps cards by their scene
// path and then reads the result from the game component. Times are compared to the frame, so a
// step that uses up frames, a tap included, shifts what follows it.
class Game10Memory2Test : public ::testing::Test {
  protected:
    // May be called several times in one test: each call starts the scene again and fetches `game`
    // anew, so card pointers and numbers taken before it no longer apply. The ASSERTs leave only
    // this helper, not the test that calls it.
    void start(int dificultad, uint32_t seed = 7, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game10_Memory2", dificultad, seed, screen}));
        game = run.component<Game10_Memory2>("Game10_Memory2");
        ASSERT_NE(game, nullptr);
    }
    SceneObject* card(int k) const { return game->cartas().at(static_cast<size_t>(k)); }
    void tap(int k) { ASSERT_TRUE(run.tap(card(k)->path())); }
    // Numbers come out in ascending order, so [0] is the lowest card of that kind. The answer
    // means something only once a pattern is dealt, 3 s into the first board.
    std::vector<int> cards(bool coloured) const {
        std::vector<int> out;
        for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k)
            if (game->coloured(k) == coloured) out.push_back(k);
        return out;
    }
    // "tap" is not in the list, so a tap that the game refuses leaves this sum as it was.
    int gameSounds() const {
        int n = 0;
        for (const char* s : kGameSounds) n += run.played(s);
        return n;
    }
    // A layer that cannot be found counts as not shown, so a mistyped name is noticed only where
    // true is expected.
    bool shown(const char* layer) const {
        SceneObject* o = run.find(std::string("Canvas/PlayArea/Campo/") + layer);
        return o && o->activeInHierarchy();
    }
    float brain() const { return game->progress_brain->fillAmount(); }
    // Runs to the moment the board can be played (the lock comes off).
    void untilPlayable() {
        // The first board opens 8.25 s after the start and a later one 7.25 s after its
        // predecessor ends, so 12 s leaves room for either.
        ASSERT_TRUE(run.runUntil([&] { return !game->stopGame(); }, 12));
    }
    // Uncovers every coloured card; returns when the board was cleared.
    void clearBoard() {
        // The list is built once, before the first tap, so uncovering cards cannot disturb the
        // loop. The last tap locks the board and begins the reward steps.
        for (int k : cards(true)) tap(k);
    }

    game_test::GameRun run;
    // Set by start(); null until then.
    Game10_Memory2* game = nullptr;
};

TEST_F(Game10Memory2Test, BoardsAndColouredCountsFollowTheDifficulty) {
    struct Case {
        int dificultad, cols, rows, min, max;
    };
    // Both limits are inclusive. The last row shows that difficulty 0 plays like 3.
    const Case cases[] = {{1, 3, 3, 2, 3}, {2, 5, 4, 4, 5}, {3, 7, 5, 5, 10}, {0, 7, 5, 5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        std::set<int> counts;
        // Fixed seeds keep the counts the same from run to run, so the check for both ends of the
        // range cannot fail by chance.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            start(c.dificultad, seed);
            EXPECT_EQ(game->COLS, c.cols);
            EXPECT_EQ(game->ROWS, c.rows);
            ASSERT_EQ(static_cast<int>(game->cartas().size()), c.cols * c.rows);
            run.runFor(3.0);  // the first deal
            const int coloured = static_cast<int>(cards(true).size());
            EXPECT_EQ(coloured, game->DIFF_ELEMENTS);
            EXPECT_GE(coloured, c.min);
            EXPECT_LE(coloured, c.max);
            counts.insert(coloured);
        }
        // Both ends of the range come up (40 boards of 2 to 6 values).
        EXPECT_TRUE(counts.count(c.min) && counts.count(c.max));
    }
}

// The timeline from the start: help until 3 s, the pattern until 6 s, covering with a sound at 6 s
// and 7 s, play from 8.25 s.
TEST_F(Game10Memory2Test, FirstBoardShowsHelpThenThePatternThenCoversItAndThenPlays) {
    start(2);
    const double s = run.now();  // the scene started in the first frame
    EXPECT_TRUE(shown("HelpLayer"));
    EXPECT_TRUE(game->stopGame());
    // One frame before the change and then the change itself: the pair pins the moment to a single
    // frame. The later boundaries are tested the same way.
    run.runUntil(s + 3.0 - run.dt());
    EXPECT_TRUE(shown("HelpLayer"));
    EXPECT_FALSE(shown("DontTouch"));
    run.runUntil(s + 3.0);
    EXPECT_FALSE(shown("HelpLayer"));
    EXPECT_TRUE(shown("DontTouch"));
    // All 20 cards of the 5 x 4 board lie open, the white ones too.
    for (int k = 0; k < 20; ++k) EXPECT_FALSE(game->covered(k)) << k;

    run.runUntil(s + 6.0);
    EXPECT_FALSE(shown("DontTouch"));
    EXPECT_TRUE(shown("LoadingLayer"));
    for (int k = 0; k < 20; ++k) EXPECT_TRUE(game->covered(k)) << k;
    EXPECT_NEAR(run.playedAt("time_up", s), 6.0, 1e-6);
    run.runUntil(s + 7.0);
    // The time is relative to the second argument: 1.0 after s + 6 is 7 s after the start.
    EXPECT_NEAR(run.playedAt("time_up", s + 6.0), 1.0, 1e-6);
    EXPECT_EQ(run.played("time_up"), 2);

    run.runUntil(s + 8.25 - run.dt());
    EXPECT_TRUE(game->stopGame());
    // The clock is still full one frame before play, so the display and the covering take nothing
    // from the 25 s.
    EXPECT_FLOAT_EQ(game->timeLeftSeconds(), 25);
    run.runUntil(s + 8.25);
    EXPECT_FALSE(game->stopGame());
    EXPECT_FALSE(shown("LoadingLayer"));
    run.runFor(1);
    EXPECT_NEAR(game->timeLeftSeconds(), 24, 0.05);
    EXPECT_NEAR(game->progress_bar->fillAmount(), 24.0f / 25, 0.01f);
}

// During the pattern display and the covering the board is behind a layer that takes the
// tap; during the reward steps the cards themselves refuse it. Either way the game changes
// nothing and plays none of its sounds, and the tap is still heard and seen.
// The "look first" badge a tap brings up during the show never covers a card it asks the child
// to look at, nor the home button, and stays on the screen, at every difficulty and shape.
TEST_F(Game10Memory2Test, TheLookFirstBadgeCoversNoCard) {
    struct Box {
        float l, b, r, t;
    };
    // Corner 0 is the lower left and corner 2 the upper right, in screen pixels with y upwards;
    // two corners are enough as long as the object is not turned.
    const auto box = [](const SceneObject* o) {
        const auto k = o->rect()->worldCorners();
        return Box{k[0].x, k[0].y, k[2].x, k[2].y};
    };
    // Half a pixel of slack keeps rounding from counting as overlap: with a.r = 100, a box
    // starting at 99.6 only touches, one starting at 99.4 overlaps.
    const auto overlap = [](Box a, Box b) {
        return a.l < b.r - 0.5f && b.l < a.r - 0.5f && a.b < b.t - 0.5f && b.b < a.t - 0.5f;
    };
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{1600, 720}, Vec2{2400, 1080}}) {
        for (const int dificultad : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " " << dificultad);
            start(dificultad, 7, screen);
            // Half a second into the pattern display, which starts at 3 s.
            run.runFor(3.5);
            ASSERT_TRUE(shown("DontTouch"));
            // Pressed by position, not through a card's path, so the tap goes to whatever lies on
            // top in the middle of the screen.
            run.runner().press({screen.x / 2, screen.y / 2});
            run.runner().release({screen.x / 2, screen.y / 2});
            run.runFor(0.3);  // the pop is over
            SceneObject* badge = run.find("Canvas/PlayArea/Campo/DontTouch/Mira");
            ASSERT_TRUE(badge && badge->activeInHierarchy());
            const Box b = box(badge);
            for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k)
                EXPECT_FALSE(overlap(b, box(card(k)))) << "card " << k;
            EXPECT_FALSE(overlap(b, box(run.find("Canvas/Home"))));
            EXPECT_GE(b.l, 0);
            EXPECT_GE(b.b, 0);
            EXPECT_LE(b.r, screen.x);
            EXPECT_LE(b.t, screen.y);
            // Without this a badge shrunk to almost nothing would pass the overlap checks.
            EXPECT_GT(b.t - b.b, 40) << "big enough to see";
        }
    }
}

TEST_F(Game10Memory2Test, ClicksWhileShowingCoveringOrRewardingChangeNothing) {
    start(1);
    // Two moments in the display and two in the covering. The taps take frames themselves, so 5.8
    // and 8.1 leave room for three of them before the changes at 6 and 8.25.
    for (double at : {3.5, 5.8, 6.5, 8.1}) {
        run.runUntil(at);
        const int taps = run.played("tap");
        for (int k : {0, 4, 8}) tap(k);
        // From 6 s on the covering plays "time_up" by itself; the sum being equal to that count
        // means that none of the other six sounds was heard.
        EXPECT_EQ(gameSounds(), at < 6 ? 0 : run.played("time_up")) << at;
        EXPECT_EQ(game->ACIERTOS, 0) << at;
        EXPECT_EQ(run.played("tap"), taps + 3) << at;
        if (at < 6) {
            for (int k : {0, 4, 8}) EXPECT_FALSE(game->covered(k));
        } else {
            for (int k : {0, 4, 8}) EXPECT_TRUE(game->covered(k));
        }
    }
    untilPlayable();
    clearBoard();
    ASSERT_TRUE(game->stopGame());
    const std::vector<int> white = cards(false);
    const int flips = run.played("card_flip");
    // Still within the reward steps: the bar is nearly full, so they last about two seconds.
    run.runFor(0.5);
    tap(white[0]);
    EXPECT_TRUE(game->covered(white[0]));
    EXPECT_EQ(run.played("card_flip"), flips);
    EXPECT_EQ(run.played("wrong"), 0);
    // The count of the cleared board stands during the reward, neither raised by the refused tap
    // nor reset yet.
    EXPECT_EQ(game->ACIERTOS, game->DIFF_ELEMENTS);
    auto* player = card(white[0])->getComponent<AnimationPlayer>();
    EXPECT_EQ(player->currentClip(), "ToqueCarta");

    // Between the cards, on the table: heard, and nothing else.
    const int taps = run.played("tap");
    const auto table = run.find("Canvas/PlayArea/Campo/Mesa")->rect()->worldCorners();
    // Six pixels in from the table's lower-left corner, in the margin outside the cards.
    run.runner().press(table[0] + Vec2{6, 6});
    run.runner().release(table[0] + Vec2{6, 6});
    EXPECT_EQ(run.played("tap"), taps + 1);
    EXPECT_EQ(run.played("card_flip"), flips);
}

TEST_F(Game10Memory2Test, ColouredCardsCountASecondClickDoesNothingWhiteCardsCost) {
    struct Case {
        int dificultad;
        float brainCost;
    };
    // A wrong card takes 0.03 from the brain bar at difficulties 1 and 2, and nothing at 3.
    for (const Case c : {Case{1, 0.03f}, Case{2, 0.03f}, Case{3, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        start(c.dificultad);
        untilPlayable();
        // The bar starts the game empty, where a cost could not be seen; half full leaves room for
        // it.
        game->progress_brain->setFillAmount(0.5f);
        const int first = cards(true)[0];
        tap(first);
        EXPECT_EQ(game->ACIERTOS, 1);
        EXPECT_FALSE(game->covered(first));
        EXPECT_EQ(run.played("card_flip"), 1);
        EXPECT_EQ(run.played("hint"), 1);
        EXPECT_EQ(card(first)->getComponent<AnimationPlayer>()->currentClip(), "AciertoCarta");

        // Again on the open card: no count, no game sound, no penalty.
        const float before = game->timeLeftSeconds();
        tap(first);
        EXPECT_EQ(game->ACIERTOS, 1);
        EXPECT_EQ(run.played("card_flip"), 1);
        EXPECT_EQ(run.played("hint"), 1);
        // A tap takes two frames, and their time is all that is lost.
        EXPECT_NEAR(game->timeLeftSeconds(), before - 2 * run.dt(), 1e-4);

        const int white = cards(false)[0];
        const float t = game->timeLeftSeconds();
        tap(white);
        EXPECT_FALSE(game->covered(white)) << "a white card stays open";
        // Five seconds for the mistake plus the tap's two frames.
        EXPECT_NEAR(game->timeLeftSeconds(), t - 5 - 2 * run.dt(), 1e-3);
        EXPECT_FLOAT_EQ(brain(), 0.5f - c.brainCost);
        EXPECT_EQ(run.played("wrong"), 1);
        EXPECT_EQ(run.played("card_flip"), 2);
        EXPECT_EQ(card(white)->getComponent<AnimationPlayer>()->currentClip(), "FalloCarta");
        EXPECT_FALSE(game->stopGame());
        // Again on the open white card: it costs nothing more.
        tap(white);
        EXPECT_EQ(run.played("wrong"), 1);
        // `t` was read before both taps on this card: one penalty and four frames.
        EXPECT_NEAR(game->timeLeftSeconds(), t - 5 - 4 * run.dt(), 1e-3);
    }
}

TEST_F(Game10Memory2Test, AWrongCardWithUnderFiveSecondsLeftTimesOutAtOnceAndDealsAnew) {
    start(1);
    untilPlayable();
    game->progress_brain->setFillAmount(0.2f);
    // With less than 4 s left the penalty of 5 s takes the clock below zero. The limit of 30 s is
    // longer than the whole 25 s clock.
    ASSERT_TRUE(run.runUntil([&] { return game->timeLeftSeconds() < 4; }, 30));
    tap(cards(false)[0]);
    // The time-out has to come within one frame of the tap.
    ASSERT_TRUE(run.runUntil([&] { return run.played("lose") == 1; }, run.dt()));
    const double t0 = run.now();
    EXPECT_TRUE(game->stopGame());
    EXPECT_FLOAT_EQ(game->timeLeftSeconds(), 25);
    // 0.2 less the 0.03 for the wrong card.
    EXPECT_FLOAT_EQ(brain(), 0.17f) << "the time-out itself costs nothing";

    run.runUntil(t0 + 1 - run.dt());
    EXPECT_TRUE(card(0)->activeSelf());
    run.runUntil(t0 + 1);
    for (SceneObject* c : game->cartas()) EXPECT_FALSE(c->activeSelf());
    run.runUntil(t0 + 2);
    for (SceneObject* c : game->cartas()) EXPECT_TRUE(c->activeSelf());
    EXPECT_TRUE(shown("DontTouch"));
    EXPECT_FALSE(game->covered(0));
    // 2 s until the new deal, 3 s of pattern and 2.25 s of covering. The help is not shown again,
    // which is why this is shorter than adding the first board's 8.25 s.
    run.runUntil(t0 + 7.25 - run.dt());
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 7.25);
    EXPECT_FALSE(game->stopGame());
    // Two for each covering, and two boards have been covered.
    EXPECT_EQ(run.played("time_up"), 4);
}

// The reward steps: as many as the bar's tenths, a quarter second each, then +0.3 and the
// next board from the end of the steps (1 s cleared, 2 s dealt).
TEST_F(Game10Memory2Test, ClearingWithTheBarAtNinetyPercentGivesNineStepsThenANewBoard) {
    start(2);
    untilPlayable();
    // Waits until the bar is clearly below full. The four or five taps that follow take only a few
    // frames, so it is still above 0.9 at the end, which gives nine steps and not ten.
    ASSERT_TRUE(run.runUntil([&] { return game->progress_bar->fillAmount() < 0.97f; }, 2));
    clearBoard();
    const double t0 = run.now();
    EXPECT_EQ(run.played("correct"), 1);
    EXPECT_TRUE(game->stopGame());
    const auto& stars = game->progress_animation;
    EXPECT_TRUE(stars[0]->activeSelf());
    // The first star lights at once, so the ninth comes after 8 x 0.25 = 2 s.
    run.runUntil(t0 + 2.0);
    EXPECT_TRUE(stars[8]->activeSelf());
    EXPECT_FALSE(stars[9]->activeSelf());
    EXPECT_FLOAT_EQ(brain(), 0.0f);
    // Nine steps of 0.25 s are over: only now is the reward added and the time bar emptied.
    run.runUntil(t0 + 2.25);
    EXPECT_FLOAT_EQ(brain(), 0.3f);
    EXPECT_FLOAT_EQ(game->progress_bar->fillAmount(), 0);
    EXPECT_FALSE(stars[9]->activeSelf());
    run.runUntil(t0 + 2.25 + 1);
    for (SceneObject* c : game->cartas()) EXPECT_FALSE(c->activeSelf());
    run.runUntil(t0 + 2.25 + 2);
    EXPECT_FALSE(stars[0]->activeSelf()) << "a new board puts the stars out";
    EXPECT_FLOAT_EQ(game->progress_bar->fillAmount(), 1);
    EXPECT_TRUE(shown("DontTouch"));
}

TEST_F(Game10Memory2Test, FourCleanBoardsWinThreeSecondsAfterTheCompleteSound) {
    start(3);
    // Found while still inactive and kept for the whole test, which starts the scene only once.
    const SceneObject* win = run.find("Overlays/WinLayer");
    for (int board = 1; board <= 4; ++board) {
        SCOPED_TRACE(testing::Message() << "board " << board);
        untilPlayable();
        clearBoard();
        // Boards one to three end the wait at 0.3, 0.6 and 0.9, less 0.01 for rounding. The fourth
        // would need 1.19, but the bar stops at 1, so there the "complete" sound ends it. Ten
        // steps take 2.5 s, within the limit of 3.
        ASSERT_TRUE(run.runUntil(
            [&] { return brain() > 0.3f * board - 0.01f || run.played("complete") > 0; }, 3));
        if (board < 4) {
            EXPECT_LT(brain(), 1);
            EXPECT_EQ(run.played("complete"), 0);
        }
    }
    EXPECT_FLOAT_EQ(brain(), 1);
    ASSERT_EQ(run.played("complete"), 1);
    const double t0 = run.now();
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 3 - run.dt());
    EXPECT_FALSE(win->activeSelf());
    run.runUntil(t0 + 3);
    EXPECT_TRUE(win->activeSelf());
    run.runFor(2);
    EXPECT_TRUE(game->stopGame()) << "the board stays locked under the overlay";
    for (SceneObject* c : game->cartas()) EXPECT_TRUE(c->activeSelf());
}

TEST_F(Game10Memory2Test, BoardFitsEveryScreenShapeAndAResizeWithFingerSizedCards) {
    struct Case {
        Vec2 from, to;
    };
    const Case cases[] = {{{1280, 720}, {1024, 768}},
                          {{1024, 768}, {2400, 1080}},
                          {{1600, 720}, {1280, 720}},
                          {{2400, 1080}, {800, 600}}};
    for (const Case& c : cases) {
        for (const int dificultad : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.from.x << "x" << c.from.y << " -> " << c.to.x
                                            << "x" << c.to.y << " DIFICULTAD " << dificultad);
            start(dificultad, 7, c.from);
            // The first pass checks the board as started, the second the same board after the
            // resize, with no new start between them.
            for (const Vec2 screen : {c.from, c.to}) {
                if (screen.x != c.from.x || screen.y != c.from.y) {
                    run.runner().resize(screen);
                    // The new size reaches the rectangles in the next frame's layout.
                    run.runner().frame();
                }
                // The canvas is 720 units high on every screen: at 800 x 600 a unit is 0.833
                // pixels, so the 64 units asked of a card are about 53 pixels.
                const float unit = screen.y / 720;  // pixels per canvas unit
                const auto home = run.find("Canvas/Home")->rect()->worldCorners();
                const auto table = run.find("Canvas/PlayArea/Campo/Mesa")->rect()->worldCorners();
                const auto hud = run.find("Canvas/PlayArea/Hud")->rect()->worldCorners();
                EXPECT_GE(table[0].x, 0);
                EXPECT_GE(table[0].y, 0);
                EXPECT_LE(table[2].x, hud[0].x) << "the table stays left of the side column";
                EXPECT_LE(hud[2].x, screen.x);
                EXPECT_LE(table[2].y, screen.y);
                // The table may pass the home button on its right or below it; one of the two is
                // enough.
                EXPECT_TRUE(table[0].x >= home[2].x || table[2].y <= home[0].y);
                for (SceneObject* k : game->cartas()) {
                    const auto r = k->rect()->worldCorners();
                    EXPECT_TRUE(r[0].x >= table[0].x && r[2].x <= table[2].x &&
                                r[0].y >= table[0].y && r[2].y <= table[2].y);
                    EXPECT_GE((r[2].x - r[0].x) / unit, 64) << "canvas units";
                }
            }
        }
    }
}

}  // namespace

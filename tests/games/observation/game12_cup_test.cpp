// Cups in its scene: the deal's timeline per difficulty, the swaps, correct and wrong taps, the
// time-out, slots kept across rounds, the win, and the board on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/observation/game12_cup.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

const std::string kBoard = "Canvas/PlayArea/Board";

std::string cupPath(int k) {
    return kBoard + "/Cup" + std::to_string(k);
}

class Game12CupTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 3, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game12_Cup", dificultad, seed, screen}));
        game = run.component<Game12_Cup>("Game12_Cup");
        ASSERT_NE(game, nullptr);
        // init(0) was started in the first frame; its wait of 0 ends one frame later.
        dealt = run.now() + run.dt();
    }
    float brain() const { return game->progress_brain->fillAmount(); }
    float bar() const { return game->progress_bar->fillAmount(); }
    float cupY(int k) const { return run.find(cupPath(k) + "/Cup")->rect()->anchoredPosition().y; }
    float cupX(int k) const { return run.find(cupPath(k))->rect()->anchoredPosition().x; }
    bool shown(const std::string& path) const {
        SceneObject* o = run.find(path);
        return o && o->activeInHierarchy();
    }
    // Runs to the moment the child may tap (the lock released after the swaps).
    void untilPlay() {
        ASSERT_TRUE(run.runUntil([&] { return !game->stopGame(); }, 30));
    }
    int wrongCup() const { return (game->posBall() + 1) % static_cast<int>(game->cups.size()); }
    void tapCup(int k) { ASSERT_TRUE(run.tap(cupPath(k))); }

    game_test::GameRun run;
    Game12_Cup* game = nullptr;
    double dealt = 0;
};

TEST_F(Game12CupTest, DealTimelineAndSwapsFollowTheDifficulty) {
    struct Case {
        int dificultad, moviments, temps;
        float entre;
        double play;  // seconds from the deal to the first tap the game takes
    };
    const Case cases[] = {{1, 5, 1000, 1.2f, 10.5},
                          {2, 10, 600, 0.8f, 12.5},
                          {3, 20, 300, 0.5f, 14.5},
                          {0, 20, 300, 0.5f, 14.5},
                          {9, 20, 300, 0.5f, 14.5}};
    const double frame = 1.5 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        start(c.dificultad);
        EXPECT_EQ(game->TEMPS, c.temps);
        EXPECT_FLOAT_EQ(game->TEMPS_ENTRE_MOVIMENTS, c.entre);
        EXPECT_TRUE(game->stopGame());
        ASSERT_EQ(game->slotPositions(), (std::vector<float>{-320, 0, 320}));

        run.runUntil(dealt + 0.5 - frame);
        EXPECT_EQ(game->MOVIMENTS, c.moviments);
        EXPECT_FALSE(shown(kBoard + "/DontTouch"));
        run.runUntil(dealt + 0.5 + frame);
        EXPECT_TRUE(shown(kBoard + "/DontTouch"));
        const int ball = game->posBall();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(shown(cupPath(k) + "/Ball"), k == ball) << k;

        run.runUntil(dealt + 2.1);
        EXPECT_NEAR(run.playedAt("lift", dealt), 1.5, frame);
        EXPECT_FLOAT_EQ(cupY(ball), 100);  // lifted: the ball shows
        run.runUntil(dealt + 4.1);
        EXPECT_FLOAT_EQ(cupY(ball), -80);
        EXPECT_EQ(run.played("lift"), 2);  // the lift and the landing
        EXPECT_NEAR(run.playedAt("lift", dealt + 1.6), 4.0 - 1.6, frame);
        run.runUntil(dealt + 4.6);
        EXPECT_NEAR(run.playedAt("swap", dealt), 4.5, frame);

        // Every swap moves at least one cup; the lock holds until one interval after the last.
        std::vector<int> last{0, 1, 2};  // the first swap is from the scene's own slots
        int changes = 0;
        run.runUntil(
            [&] {
                if (game->order() != last) ++changes, last = game->order();
                return !game->stopGame();
            },
            30);
        EXPECT_NEAR(run.now() - dealt, c.play, frame);
        EXPECT_EQ(run.played("swap"), c.moviments);
        EXPECT_EQ(changes, c.moviments);
        EXPECT_EQ(game->MOVIMENTS, 0);
        EXPECT_FALSE(shown(kBoard + "/DontTouch"));
        EXPECT_EQ(game->order(), game->orderBefore());
        // Each cup stands in its slot, the ball still in the same cup.
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(cupX(k), game->slotPositions()[game->order()[k]]) << k;
            EXPECT_EQ(shown(cupPath(k) + "/Ball"), k == ball) << k;
        }
    }
}

TEST_F(Game12CupTest, ThreeCorrectTapsWinWhateverTheTimeLeft) {
    start(1);
    const double waits[] = {0.4, 20.1, 5.1};  // 9, 1 and 7 steps
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        untilPlay();
        run.runFor(waits[round]);
        const int steps = std::max(1, static_cast<int>(bar() * 10));
        const double tapped = run.now() + run.dt();
        const int correct = run.played("correct");
        tapCup(game->posBall());
        EXPECT_EQ(run.played("correct"), correct + 1);
        EXPECT_TRUE(game->stopGame());
        // The reward steps (0.25 s each) come before the meter grows.
        run.runUntil(tapped + 0.25 * steps - 0.03);
        EXPECT_NEAR(brain(), 0.4f * round, 1e-5);
        EXPECT_TRUE(shown("Canvas/PlayArea/Rewards/Slot" + std::to_string(steps - 1) + "/Star"));
        run.runUntil(tapped + 0.25 * steps + 0.03);
        EXPECT_NEAR(brain(), std::min(1.0f, 0.4f * (round + 1)), 1e-5);
        EXPECT_FLOAT_EQ(bar(), 0);
        if (round < 2) continue;
        EXPECT_FALSE(shown("Overlays/WinLayer"));
        run.runUntil(tapped + 0.25 * steps + 1.5 - 0.03);
        EXPECT_FALSE(shown("Overlays/WinLayer"));
        run.runUntil(tapped + 0.25 * steps + 1.5 + 0.03);
        EXPECT_TRUE(shown("Overlays/WinLayer"));
        EXPECT_TRUE(game->stopGame());
    }
    // Locked for good: no new round is dealt.
    run.runFor(20);
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("swap"), 15);
}

TEST_F(Game12CupTest, ACorrectTapAtNinetyFivePercentGivesNineStepsOfAQuarterSecond) {
    start(2);
    untilPlay();
    run.runFor(1.0);  // the bar is at 0.96
    tapCup(game->posBall());
    const double tapped = run.now();
    int lit = 0;
    run.runUntil([&] { return brain() > 0; }, 5);
    for (int i = 0; i < 10; ++i)
        lit += shown("Canvas/PlayArea/Rewards/Slot" + std::to_string(i) + "/Star");
    EXPECT_EQ(lit, 9);
    EXPECT_NEAR(run.now() - tapped, 2.25, 0.03);
    EXPECT_FLOAT_EQ(brain(), 0.4f);
    // The next round is dealt 2 s later, stars off and the bar full.
    run.runUntil(run.now() + 2.05);
    EXPECT_FLOAT_EQ(bar(), 1);
    EXPECT_FALSE(shown("Canvas/PlayArea/Rewards/Slot0/Star"));
}

TEST_F(Game12CupTest, AWrongTapEmptiesTheBarRevealsTheBallAndDealsAgainFourSecondsLater) {
    start(1);
    untilPlay();
    // On an empty meter it costs nothing; after one correct tap it leaves 0.3, and two more
    // correct taps still win.
    const int ball = game->posBall();
    const int wrong = wrongCup();
    const double tapped = run.now() + run.dt();
    tapCup(wrong);
    EXPECT_TRUE(game->stopGame());
    EXPECT_FLOAT_EQ(bar(), 0);
    EXPECT_FLOAT_EQ(brain(), 0);
    EXPECT_EQ(run.played("wrong"), 1);
    EXPECT_FALSE(shown("Canvas/PlayArea/Rewards/Slot0/Star"));
    run.runUntil(tapped + 0.6);
    EXPECT_FLOAT_EQ(cupY(wrong), 100);  // the tapped cup lifts at once
    EXPECT_FLOAT_EQ(cupY(ball), -80);
    run.runUntil(tapped + 1.6);
    EXPECT_FLOAT_EQ(cupY(ball), 100);  // then the ball's, a second later
    EXPECT_FLOAT_EQ(cupY(wrong), -80);
    run.runUntil(tapped + 4 - 0.03);
    EXPECT_TRUE(shown(cupPath(ball) + "/Ball"));
    run.runUntil(tapped + 4 + 0.03);
    EXPECT_FALSE(shown(cupPath(ball) + "/Ball"));  // a new deal
    EXPECT_FLOAT_EQ(bar(), 1);

    untilPlay();
    tapCup(game->posBall());
    run.runUntil([&] { return brain() > 0; }, 5);
    untilPlay();
    tapCup(wrongCup());
    EXPECT_NEAR(brain(), 0.3f, 1e-6);
    for (int i = 0; i < 2; ++i) {
        untilPlay();
        tapCup(game->posBall());
    }
    EXPECT_TRUE(run.runUntil([&] { return shown("Overlays/WinLayer"); }, 6));
    EXPECT_FLOAT_EQ(brain(), 1);
}

TEST_F(Game12CupTest, ATimeOutDealsAgainWithoutRevealingTheBall) {
    start(1);
    untilPlay();
    const double play = run.now();
    const int ball = game->posBall();
    run.runUntil(play + 24.9);
    EXPECT_FALSE(game->stopGame());
    EXPECT_NEAR(bar(), 0.1f / 25, 0.002);
    run.runUntil([&] { return game->stopGame(); }, 1);
    EXPECT_NEAR(run.now() - play, 25, 0.03);
    EXPECT_EQ(run.played("wrong"), 1);
    EXPECT_FLOAT_EQ(game->timeLeftInRound(), 25);
    EXPECT_FLOAT_EQ(brain(), 0);
    const int lifts = run.played("lift");
    run.runFor(1.9);
    EXPECT_EQ(run.played("lift"), lifts);  // no cup lifts: the ball stays hidden
    EXPECT_FLOAT_EQ(cupY(ball), -80);
    EXPECT_TRUE(shown(cupPath(ball) + "/Ball"));
    run.runFor(0.2);
    EXPECT_FALSE(shown(cupPath(ball) + "/Ball"));  // dealt again 2 s after the time-out
}

TEST_F(Game12CupTest, CupsStartTheNextRoundFromTheSlotsTheyEndedIn) {
    start(1, 5);
    untilPlay();
    const std::vector<int> ended = game->order();
    ASSERT_NE(ended, (std::vector<int>{0, 1, 2}));
    tapCup(game->posBall());
    // Through the next deal's first swap: each cup slides from where it stood.
    run.runUntil([&] { return run.played("swap") == 6; }, 15);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(cupX(k), game->slotPositions()[ended[k]], 2.0f) << k;
        EXPECT_NE(game->order(), ended);
    }
}

TEST_F(Game12CupTest, TapsWhileLockedAreIgnoredButAnswered) {
    start(1);
    // During the mix the blocker takes the tap: a soft tap and nothing else.
    run.runUntil(dealt + 5);
    const int before = run.played("tap");
    tapCup(0);
    EXPECT_EQ(run.played("tap"), before + 1);
    EXPECT_EQ(run.played("correct") + run.played("wrong"), 0);
    // While the reward steps run, a cup tap is ignored by the game.
    untilPlay();
    tapCup(game->posBall());
    run.runner().frame();
    const int lifts = run.played("lift");
    tapCup(wrongCup());
    game->onClickCup(wrongCup());
    EXPECT_EQ(run.played("wrong"), 0);
    EXPECT_EQ(run.played("correct"), 1);
    EXPECT_EQ(run.played("lift"), lifts);
    EXPECT_EQ(run.played("tap"), before + 2);
}

// Scene data with two cups: every swap exchanges them; with one no swap can be drawn, and
// the deal must not hang looking for one.
TEST_F(Game12CupTest, TwoCupsAlwaysExchangeAndOneCupDoesNotHang) {
    for (const size_t count : {size_t{2}, size_t{1}}) {
        SCOPED_TRACE(testing::Message() << count << " cups");
        SceneRunner::Options o;
        o.difficulty = 2;
        SceneRunner runner(o);
        ASSERT_TRUE(runner.load("Game12_Cup"));
        auto* g = runner.component<Game12_Cup>("Game12_Cup");
        g->cups.resize(count);
        runner.frame();
        std::vector<int> last = g->order();
        int changes = 0;
        for (int i = 0; i < 60 * 14; ++i) {
            runner.frame();
            if (g->order() != last) {
                ++changes;
                if (count == 2) {
                    EXPECT_EQ(g->order(), (std::vector<int>{last[1], last[0]}));
                }
                last = g->order();
            }
        }
        EXPECT_EQ(changes, count == 2 ? 10 : 0);
        EXPECT_FALSE(g->stopGame());
        if (count == 1) {
            EXPECT_TRUE(runner.logged("1 cups"));
        }
    }
}

TEST_F(Game12CupTest, BoardFitsEveryScreenShapeAndFollowsAResize) {
    for (const game_test::ScreenChange& c : game_test::kScreenChanges) {
        SCOPED_TRACE(game_test::describe(c));
        start(1, 3, c.from);
        untilPlay();
        run.runner().resize(c.to);
        run.runner().frame();
        const float unit = c.to.y / 720;  // pixels per canvas unit
        auto box = [&](const std::string& path) { return run.find(path)->rect()->worldCorners(); };
        const auto home = box("Canvas/Home");
        const auto timeBar = box("Canvas/PlayArea/TimeBar");
        const auto stars = box("Canvas/PlayArea/Rewards");
        const auto meter = box("Canvas/PlayArea/BrainMeter");
        for (int k = 0; k < 3; ++k) {
            const auto cup = box(cupPath(k));
            EXPECT_GE(cup[0].x, 0);
            EXPECT_GE(cup[0].y, 0);
            EXPECT_LE(cup[2].x, c.to.x);
            EXPECT_LE(cup[2].y, c.to.y);
            // Clear of the home button, the bar, the stars and the meter.
            EXPECT_LT(cup[2].y, std::min({home[0].y, timeBar[0].y, stars[0].y}));
            EXPECT_GT(cup[0].x, meter[2].x);
            // A target a small finger hits.
            EXPECT_GE((cup[2].x - cup[0].x) / unit, 150);
            EXPECT_GE((cup[2].y - cup[0].y) / unit, 180);
        }
        // The game goes on after the resize.
        tapCup(game->posBall());
        EXPECT_EQ(run.played("correct"), 1);
    }
}

}  // namespace

// Guess the picture in its scene: the uncovering paces per difficulty, correct and wrong picks,
// the reward steps, the time-out, the win, and the board on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/texture_library.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/observation/game1_guess.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

const std::string kBoard = "Canvas/PlayArea/Board";

std::string optionPath(int i) {
    return kBoard + "/Opcion" + std::to_string(i);
}

class Game1GuessTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 3, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game1_Guess", dificultad, seed, screen}));
        game = run.component<Game1_Guess>("Game1_Guess");
        ASSERT_NE(game, nullptr);
        run.runner().frame();  // init's wait of 0: the first round is dealt
    }
    float brain() const { return game->progress_brain->fillAmount(); }
    float bar() const { return game->progress_bar->fillAmount(); }
    int right() const {
        for (int i = 0; i < 4; ++i)
            if (game->option(i) == game->answer()) return i;
        return -1;
    }
    int wrong() const { return (right() + 1) % 4; }
    void pick(int i) { ASSERT_TRUE(run.tap(optionPath(i))); }
    bool shown(const std::string& path) const {
        SceneObject* o = run.find(path);
        return o && o->activeInHierarchy();
    }
    int starsLit() const {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            n += shown("Canvas/PlayArea/Rewards/Slot" + std::to_string(i) + "/Star");
        return n;
    }
    // Runs until the next round is dealt (the lock released again).
    void untilDealt() {
        ASSERT_TRUE(run.runUntil([&] { return !game->stopGame(); }, 10));
    }
    // The moment each tile goes, from now, for `seconds` at most.
    std::vector<double> uncoverTimes(double seconds) {
        std::vector<double> at;
        const double from = run.now();
        int covering = game->tilesCovering();
        run.runUntil(
            [&] {
                for (int n = game->tilesCovering(); covering > n; --covering)
                    at.push_back(run.now() - from);
                return covering == 0;
            },
            seconds);
        return at;
    }

    game_test::GameRun run;
    Game1_Guess* game = nullptr;
};

TEST_F(Game1GuessTest, TilesGoAtTheDifficultysPaceEachAfterItsTick) {
    struct Case {
        int dificultad;
        float next1, next2, next3;
        size_t tilesInARound;  // hard: 11 tiles of 2 s and 2 of 1 s before the time-out
    };
    const Case cases[] = {
        {1, 0.3f, 0.1f, 0.05f, 36}, {2, 1, 0.5f, 0.2f, 36}, {3, 2, 1, 1, 13}, {0, 2, 1, 1, 13}};
    const double frame = 1.0 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        start(c.dificultad);
        EXPECT_FLOAT_EQ(game->speeds().next1, c.next1);
        EXPECT_FLOAT_EQ(game->speeds().next2, c.next2);
        EXPECT_FLOAT_EQ(game->speeds().next3, c.next3);
        ASSERT_EQ(game->tilesCovering(), 36);
        float volume = 0;
        EXPECT_GE(run.playedAt("tick", 0, &volume), 0);
        EXPECT_FLOAT_EQ(volume, 0.05f);
        const std::vector<double> at = uncoverTimes(24.9);
        ASSERT_EQ(at.size(), c.tilesInARound);
        double before = 0;
        for (int k = 0; k < static_cast<int>(at.size()); ++k) {
            const double expected = k >= 21 ? c.next3 : k >= 11 ? c.next2 : c.next1;
            EXPECT_NEAR(at[static_cast<size_t>(k)] - before, expected, frame + 1e-6) << k;
            before = at[static_cast<size_t>(k)];
        }
        // One tick before each tile; a tile still waiting has had its tick.
        EXPECT_EQ(run.played("tick"), static_cast<int>(at.size()) + (at.size() < 36 ? 1 : 0));
    }
}

// Scene data with 11 tiles: only the first pace is ever used.
TEST_F(Game1GuessTest, ElevenTilesOrFewerUseOnlyTheFirstPace) {
    SceneRunner::Options o;
    o.difficulty = 2;
    SceneRunner runner(o);
    ASSERT_TRUE(runner.load("Game1_Guess"));
    auto* g = runner.component<Game1_Guess>("Game1_Guess");
    for (size_t k = 11; k < g->panelArrayDestapar.size(); ++k)
        g->panelArrayDestapar[k]->setActive(false);
    g->panelArrayDestapar.resize(11);
    runner.frames(2);
    double last = runner.world().time();
    int covering = g->tilesCovering();
    ASSERT_EQ(covering, 11);
    while (covering > 0 && runner.world().time() < 20) {
        runner.frame();
        if (g->tilesCovering() < covering) {
            EXPECT_NEAR(runner.world().time() - last, 1.0, 1.0 / 60 + 1e-6);
            last = runner.world().time();
            covering = g->tilesCovering();
        }
    }
    EXPECT_EQ(covering, 0);
}

TEST_F(Game1GuessTest, TheAnswerIsAlwaysOneOfTheFourOptionsAndEachRoundDealsAfresh) {
    start(1, 11);
    std::vector<std::string> answers;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<std::string> options;
        for (int i = 0; i < 4; ++i) options.push_back(game->option(i));
        EXPECT_NE(std::find(options.begin(), options.end(), game->answer()), options.end());
        std::sort(options.begin(), options.end());
        EXPECT_EQ(std::unique(options.begin(), options.end()), options.end());
        answers.push_back(game->answer() + options[0] + options[3]);
        EXPECT_EQ(game->tilesCovering(), 36);
        // Three wrong picks end the round as a time-out; the next is dealt 5 s later.
        for (int i = 0; i < 3; ++i) pick(wrong());
        run.runFor(0.5);
        untilDealt();
    }
    std::sort(answers.begin(), answers.end());
    EXPECT_GT(std::unique(answers.begin(), answers.end()) - answers.begin(), 3);
}

TEST_F(Game1GuessTest, ACorrectPickAtNinetyFivePercentGivesNineStepsAndTheRestOfThePicture) {
    start(3);
    run.runFor(1.2);  // 0.952 of the bar left
    const double picked = run.now() + run.dt();
    const int covering = game->tilesCovering();
    pick(right());
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("correct"), 1);
    // Once the tile under way (2 s on hard) has gone, the rest go one a frame, each with a tick.
    ASSERT_EQ(covering, 36);
    run.runUntil(2.0 + 10 * run.dt() + 0.001);
    EXPECT_NEAR(game->tilesCovering(), 36 - 11, 1);
    EXPECT_EQ(run.played("tick"), 36 - game->tilesCovering() + 1);
    run.runUntil(picked + 2.25 + 0.02);
    EXPECT_EQ(starsLit(), 9);
    EXPECT_NEAR(brain(), 0.36f, 1e-5);
    EXPECT_FLOAT_EQ(bar(), 0);
    EXPECT_EQ(game->tilesCovering(), 0);
    EXPECT_FALSE(game->stopAnimation());
    run.runUntil(picked + 2.25 + 2.5 + 0.02);
    EXPECT_TRUE(game->stopAnimation());
    run.runUntil(picked + 2.25 + 3.5 - 0.02);
    EXPECT_TRUE(game->stopGame());
    run.runUntil(picked + 2.25 + 3.5 + 0.02);
    EXPECT_FALSE(game->stopGame());
    EXPECT_FALSE(game->stopAnimation());
    EXPECT_EQ(starsLit(), 0);
    EXPECT_NEAR(bar(), 1, 0.002);
    EXPECT_EQ(game->tilesCovering(), 36);
}

// A right pick turns its card green and bounces it; the next round starts with every card in
// its rest colour and size, so no green mark sits on a picture that is wrong now.
TEST_F(Game1GuessTest, EachRoundStartsWithEveryOptionAtRest) {
    start(1, 2);
    const auto card = [&](int i) {
        return run.find(optionPath(i) + "/Card")->getComponent<ImageWidget>()->color();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int r = right();
        pick(wrong());
        run.runFor(0.6);  // the wrong pick's shake and tint are over
        pick(r);
        run.runFor(0.5);
        EXPECT_NE(card(r), Color::white()) << "the right pick shows";
        untilDealt();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(card(i), Color::white()) << i;
            const Vec3 scale = run.find(optionPath(i))->transform().localScale;
            EXPECT_FLOAT_EQ(scale.x, 1) << i;
            EXPECT_FLOAT_EQ(scale.y, 1) << i;
        }
    }
}

TEST_F(Game1GuessTest, ACorrectPickWithTheBarAtATenthOrLessGivesOneStep) {
    start(3);
    run.runFor(23.0);  // 0.08 left
    const double picked = run.now() + run.dt();
    pick(right());
    run.runUntil(picked + 0.27);
    EXPECT_EQ(starsLit(), 1);
    EXPECT_NEAR(brain(), 0.04f, 1e-6);
}

TEST_F(Game1GuessTest, ThreeQuickCorrectPicksWinAndTheOverlayOpensThreeSecondsLater) {
    start(2);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        run.runFor(1.0);
        if (round == 2) {
            EXPECT_NEAR(brain(), 0.72f, 1e-5);
        }
        pick(right());
        if (round < 2) untilDealt();
    }
    const double picked = run.now();
    run.runUntil(picked + 2.25 + 0.02);
    EXPECT_FLOAT_EQ(brain(), 1);  // 1.08, shown as 1
    EXPECT_TRUE(game->stopGame());
    run.runUntil(picked + 2.25 + 3.0 - 0.03);
    EXPECT_FALSE(shown("Overlays/WinLayer"));
    run.runUntil(picked + 2.25 + 3.0 + 0.03);
    EXPECT_TRUE(shown("Overlays/WinLayer"));
    // Locked for good: no new round, picks ignored.
    const std::string answer = game->answer();
    run.runFor(8);
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(game->answer(), answer);
    game->clickImage(wrong());
    EXPECT_EQ(run.played("wrong"), 0);
}

TEST_F(Game1GuessTest, AWrongPickCostsTenSecondsAndAtEightLeftEndsTheRoundNextFrame) {
    start(2);
    run.runFor(0.5);
    pick(right());  // the meter at 0.36, so the penalty shows
    untilDealt();
    const float before = brain();
    const double dealt = run.now();
    run.runUntil(dealt + 17.0);  // 8 s left
    const int tilesBefore = game->tilesCovering();
    pick(wrong());
    EXPECT_EQ(run.played("wrong"), 1);
    EXPECT_NEAR(brain(), before - 0.05f, 1e-6);
    EXPECT_TRUE(game->stopGame());  // timed out on the frame after the pick
    EXPECT_EQ(run.played("time_up"), 1);
    EXPECT_NEAR(run.playedAt("time_up", dealt), 17.0 + 2 * run.dt(), 0.03);
    EXPECT_FLOAT_EQ(game->timeLeftInRound(), 25);
    // The picture is revealed one tile a frame for 4 s, the rest at once; a second later, a new
    // round. The brain meter is not touched again.
    const double out = run.now();
    run.runUntil(out + 0.2);
    EXPECT_LT(game->tilesCovering(), tilesBefore);
    run.runUntil(out + 4.0 + 0.02);
    EXPECT_TRUE(game->stopAnimation());
    EXPECT_EQ(game->tilesCovering(), 0);
    run.runUntil(out + 5.0 - 0.02);
    EXPECT_TRUE(game->stopGame());
    run.runUntil(out + 5.0 + 0.02);
    EXPECT_FALSE(game->stopGame());
    EXPECT_EQ(game->tilesCovering(), 36);
    EXPECT_NEAR(brain(), before - 0.05f, 1e-6);
}

TEST_F(Game1GuessTest, WrongPicksNeverTakeTheMeterBelowZeroAndPicksWhileLockedAreIgnored) {
    start(1);
    for (int i = 0; i < 2; ++i) {
        pick(wrong());
        EXPECT_FLOAT_EQ(brain(), 0);
    }
    EXPECT_NEAR(game->timeLeftInRound(), 5, 0.1);
    EXPECT_EQ(run.played("wrong"), 2);
    // The round times out after the third: picks while locked get a soft tap and nothing else.
    pick(wrong());
    run.runner().frame();
    ASSERT_TRUE(game->stopGame());
    const int taps = run.played("tap");
    pick(right());
    EXPECT_EQ(run.played("tap"), taps + 1);
    EXPECT_EQ(run.played("correct"), 0);
    EXPECT_EQ(run.played("wrong"), 3);
}

// Two pool pictures that carry the same name are the same picture.
TEST_F(Game1GuessTest, PicksAreComparedByName) {
    start(1);
    Texture twin;
    twin.name = game->answer();
    const int k = wrong();
    game->arrayOptions[static_cast<size_t>(k)]->texture = &twin;
    game->arrayOptions[static_cast<size_t>(right())]->texture = nullptr;
    pick(k);
    EXPECT_EQ(run.played("correct"), 1);
    EXPECT_TRUE(game->stopGame());
}

TEST_F(Game1GuessTest, BoardFitsEveryScreenShapeAndFollowsAResize) {
    for (const game_test::ScreenChange& c : game_test::kScreenChanges) {
        SCOPED_TRACE(game_test::describe(c));
        start(1, 3, c.from);
        run.runner().resize(c.to);
        run.runner().frame();
        const float unit = c.to.y / 720;
        auto box = [&](const std::string& path) { return run.find(path)->rect()->worldCorners(); };
        const float hudBottom =
            std::min({box("Canvas/Home")[0].y, box("Canvas/PlayArea/TimeBar")[0].y,
                      box("Canvas/PlayArea/Rewards")[0].y});
        const float meterRight = box("Canvas/PlayArea/BrainMeter")[2].x;
        std::vector<std::string> parts{kBoard + "/Marco"};
        for (int i = 0; i < 4; ++i) parts.push_back(optionPath(i));
        for (const std::string& p : parts) {
            SCOPED_TRACE(p);
            const auto r = box(p);
            EXPECT_GE(r[0].y, 0);
            EXPECT_LE(r[2].x, c.to.x);
            EXPECT_LT(r[2].y, hudBottom);
            EXPECT_GT(r[0].x, meterRight);
        }
        const auto option = box(optionPath(0));
        EXPECT_GE((option[2].x - option[0].x) / unit, 150);
        // Still playable after the resize.
        pick(right());
        EXPECT_EQ(run.played("correct"), 1);
    }
}

}  // namespace

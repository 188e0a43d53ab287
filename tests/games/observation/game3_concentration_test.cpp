// Concentration in its scene: the scoring table, the passes, the touch's 3.5 s timeline, the win,
// the hint, the pipe by difficulty, raw touches, and the board on every screen shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/observation/game3_concentration.h"
#include "tests/support/game_test.h"
#include "ui/tween/tween.h"

using namespace engine;

namespace {

const std::string kPista = "Canvas/PlayArea/Board/Pista";

TEST(Game3ConcentrationScore, PointsFollowTheTruncatedStop) {
    struct Case {
        float x;
        int points;
    };
    const Case cases[] = {{358.9f, 4}, {354, 4},    {356.5f, 4}, {353.9f, 3}, {340, 3},
                          {370.9f, 3}, {359, 3},    {339.9f, 2}, {310, 2},    {371, 2},
                          {400.9f, 2}, {309.9f, 1}, {281, 1},    {401, 1},    {433.5f, 1},
                          {280.9f, 0}, {434, 0},    {650, 0},    {-500, 0},   {-0.5f, 0}};
    for (const Case& c : cases) EXPECT_EQ(Game3_Concentration::pointsFor(c.x), c.points) << c.x;
}

class Game3ConcentrationTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 3, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game3_Concentration", dificultad, seed, screen}));
        game = run.component<Game3_Concentration>("Game3_Concentration");
        ASSERT_NE(game, nullptr);
        this->screen = screen;
    }
    float brain() const { return game->progress_brain->fillAmount(); }
    bool shown(const std::string& path) const {
        SceneObject* o = run.find(path);
        return o && o->activeInHierarchy();
    }
    // A finger anywhere on the open screen (not the home button): down, then up a frame later.
    void touch() {
        run.runner().touchBegin({screen.x * 0.6f, screen.y * 0.3f}, 3);
        run.runner().touchEnd({screen.x * 0.6f, screen.y * 0.3f}, 3);
    }
    // Stops the pass and puts the ball at `x` for the touch that follows.
    void touchAt(float x) {
        Tween::RemoveAllTweens(game->ball);
        game->ball->rect()->setAnchoredX(x);
        touch();
    }
    void untilPassing() {
        ASSERT_TRUE(run.runUntil([&] { return !game->stopGame(); }, 6));
    }

    game_test::GameRun run;
    Game3_Concentration* game = nullptr;
    Vec2 screen;
};

TEST_F(Game3ConcentrationTest, EachPassSlidesLinearlyForDAndTheNextStartsAfterTruncDPlusOne) {
    start(1, 21);
    double begun = run.now();  // the frame the pass started
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        const float d = game->passSeconds();
        EXPECT_GE(d, 3);
        EXPECT_LE(d, 10);
        // A tween runs from its first frame on: the pass's own, or the next when a routine made
        // it after this frame's updates.
        if (game->ballX() != -500) run.runner().frame();
        const double slid = run.now();
        EXPECT_FLOAT_EQ(game->ballX(), -500);
        run.runUntil(slid + d / 2);
        EXPECT_NEAR(game->ballX(), -500 + 1150 * (run.now() - slid) / d, 0.5);
        run.runUntil(slid + d + 0.02);
        EXPECT_FLOAT_EQ(game->ballX(), 650);
        const double next = begun + std::trunc(d) + 1;
        run.runUntil(next - 0.02);
        EXPECT_FLOAT_EQ(game->ballX(), 650);
        EXPECT_FLOAT_EQ(game->passSeconds(), d);
        ASSERT_TRUE(run.runUntil([&] { return game->passSeconds() != d; }, 0.04));
        begun = run.now();
    }
}

TEST_F(Game3ConcentrationTest, ATouchStopsTheBallAndItsFeedbackTakesThreeAndAHalfSeconds) {
    start(2);
    run.runFor(1.5);
    const float x = game->ballX();
    touch();
    const double t0 = run.now() - run.dt();  // the touch went down a frame ago
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(game->lastPoints(), Game3_Concentration::pointsFor(x));
    auto* pipe = game->pipeAnimation;
    EXPECT_TRUE(pipe->enabled());
    EXPECT_EQ(pipe->currentClip(), "Abrir");
    EXPECT_EQ(run.played("pop"), 1);
    run.runFor(1);
    EXPECT_FLOAT_EQ(game->ballX(), x);  // stopped exactly where it was
    run.runUntil(t0 + 1.5 - 0.02);
    EXPECT_EQ(run.played("wrong"), 0);
    run.runUntil(t0 + 1.5 + 0.02);
    EXPECT_EQ(run.played("wrong"), 1);  // it was far from the target
    EXPECT_TRUE(shown(kPista + "/Puntos/Fila"));
    EXPECT_FALSE(shown(kPista + "/Puntos/Fila/Slot0/Star"));
    run.runUntil(t0 + 2.5 + 0.02);
    EXPECT_EQ(run.played("complete"), 0);
    EXPECT_FLOAT_EQ(brain(), 0);
    run.runUntil(t0 + 3.5 - 0.02);
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 3.5 + 0.02);
    EXPECT_FALSE(game->stopGame());
    EXPECT_FALSE(pipe->enabled());
    EXPECT_EQ(game->pipeRawImage->color(), Color::white());
    EXPECT_FALSE(shown(kPista + "/Puntos/Fila"));
    run.runFor(0.1);
    EXPECT_LT(game->ballX(), -400);  // a new pass from -500
}

TEST_F(Game3ConcentrationTest, TwoFourPointTouchesWinAndSevenOnePointTouchesDoNot) {
    start(1);
    run.runFor(0.5);
    touchAt(356.5f);
    double t0 = run.now() - run.dt();
    EXPECT_EQ(game->lastPoints(), 4);
    EXPECT_FALSE(shown(kPista + "/Puntos/Fila"));
    run.runUntil(t0 + 1.5 + 0.02);
    EXPECT_EQ(run.played("correct"), 1);
    // The score shows with its sound: four stars lit.
    EXPECT_TRUE(shown(kPista + "/Puntos/Fila"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(shown(kPista + "/Puntos/Fila/Slot" + std::to_string(i) + "/Star")) << i;
    run.runUntil(t0 + 2.5 + 0.02);
    EXPECT_EQ(run.played("complete"), 1);
    EXPECT_NEAR(brain(), 0.52f, 1e-6);
    untilPassing();
    touchAt(358.9f);
    t0 = run.now() - run.dt();
    run.runUntil(t0 + 2.5 + 0.02);
    EXPECT_FLOAT_EQ(brain(), 1);  // 1.04, shown as 1
    run.runUntil(t0 + 5.0 - 0.03);
    EXPECT_FALSE(shown("Overlays/WinLayer"));
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 5.0 + 0.03);
    EXPECT_TRUE(shown("Overlays/WinLayer"));
    const float x = game->ballX();
    run.runFor(10);
    EXPECT_FLOAT_EQ(game->ballX(), x);  // no new pass after the win

    start(1);
    for (int i = 0; i < 7; ++i) {
        run.runFor(0.2);
        touchAt(433.5f);
        EXPECT_EQ(game->lastPoints(), 1);
        untilPassing();
    }
    EXPECT_NEAR(brain(), 0.91f, 1e-5);
    run.runFor(6);
    EXPECT_FALSE(shown("Overlays/WinLayer"));
}

TEST_F(Game3ConcentrationTest, ATouchWhileTheBallWaitsAtTheEndScoresZeroAndStillTakesTheFullTime) {
    start(1, 5);
    ASSERT_TRUE(run.runUntil([&] { return game->ballX() == 650; }, 11));
    touch();
    const double t0 = run.now() - run.dt();
    EXPECT_EQ(game->lastPoints(), 0);
    run.runUntil(t0 + 1.5 + 0.02);
    EXPECT_EQ(run.played("wrong"), 1);
    run.runUntil(t0 + 3.5 - 0.02);
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 3.5 + 0.02);
    EXPECT_FALSE(game->stopGame());
}

TEST_F(Game3ConcentrationTest, TheHintFlashesBeforeTheTargetUntilTheFirstPoint) {
    start(1, 8);
    // Pass after pass it shows at 277...295 for 2 s, also after a touch that scored nothing.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        ASSERT_TRUE(run.runUntil([&] { return shown(kPista + "/Ayuda"); }, 12));
        const int at = static_cast<int>(game->ballX());
        EXPECT_GE(at, 277);
        EXPECT_LE(at, 295);
        const double from = run.now();
        run.runUntil(from + 2 - 0.02);
        EXPECT_TRUE(shown(kPista + "/Ayuda"));
        run.runUntil(from + 2 + 0.02);
        EXPECT_FALSE(shown(kPista + "/Ayuda"));
        if (pass == 0) {
            touchAt(-200);
            EXPECT_EQ(game->lastPoints(), 0);
            untilPassing();
        }
    }
    // Once the meter has points it never shows again.
    touchAt(300);
    untilPassing();
    bool seen = false;
    run.runUntil(
        [&] {
            seen = seen || shown(kPista + "/Ayuda");
            return false;
        },
        22);
    EXPECT_FALSE(seen);
}

TEST_F(Game3ConcentrationTest, ThePipeWidensWithTheDifficulty) {
    struct Case {
        int dificultad;
        float scale;
    };
    const Case cases[] = {{1, 0.6f}, {2, 1}, {3, 1.5f}, {0, 1.5f}};
    float easyWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        start(c.dificultad);
        const Vec3 s = game->pipeRawImage->object().transform().localScale;
        EXPECT_FLOAT_EQ(s.x, c.scale);
        EXPECT_FLOAT_EQ(s.y, 1);
        const auto r = run.find(kPista + "/Tubo")->rect()->worldCorners();
        if (c.dificultad == 1) easyWidth = r[2].x - r[0].x;
        if (c.dificultad == 3) {
            EXPECT_NEAR((r[2].x - r[0].x) / easyWidth, 2.5f, 1e-3);
        }
    }
}

TEST_F(Game3ConcentrationTest, TouchesOnTheHomeButtonOrWhileLockedDoNotCount) {
    start(1);
    run.runFor(0.5);
    // The home button keeps its own touches.
    const Vec2 home = *run.runner().centreOf("Canvas/Home");
    run.runner().touchBegin(home, 2);
    EXPECT_FALSE(game->stopGame());
    // Slid off the button and lifted there: no click, and still not the game's.
    run.runner().touchMove({screen.x * 0.5f, screen.y * 0.4f}, 2);
    run.runner().touchEnd({screen.x * 0.5f, screen.y * 0.4f}, 2);
    EXPECT_FALSE(game->stopGame());
    EXPECT_EQ(run.world().activeSceneName(), "Game3_Concentration");
    touch();
    ASSERT_TRUE(game->stopGame());
    const float x = game->ballX();
    // A second finger while locked: a soft tap, nothing else.
    const int taps = run.played("tap");
    touch();
    EXPECT_EQ(run.played("tap"), taps + 1);
    EXPECT_EQ(run.played("pop"), 1);
    EXPECT_FLOAT_EQ(game->ballX(), x);
}

// A touch the game takes sounds once ("pop"), also with more fingers in that frame; a touch it
// ignores later gets one soft tap however many fingers it has.
TEST_F(Game3ConcentrationTest, ATakenTouchSoundsOnceAndAnIgnoredOneGetsOneTap) {
    for (const int fingers : {1, 2}) {
        SCOPED_TRACE(fingers);
        start(1);
        run.runFor(0.5);
        const size_t before = run.sounds().played().size();
        // The fingers land in one frame.
        for (int f = 1; f <= fingers; ++f)
            run.runner().touchBegin({screen.x * (0.3f + 0.2f * f), screen.y * 0.4f}, f,
                                    f == fingers);
        ASSERT_TRUE(game->stopGame());
        EXPECT_EQ(run.sounds().played().size(), before + 1);
        EXPECT_EQ(run.played("pop"), 1);
        EXPECT_EQ(run.played("tap"), 0);
        for (int f = 1; f <= fingers; ++f) run.runner().touchEnd({0, 0}, f);
        run.runFor(0.2);
        for (int f = 1; f <= fingers; ++f)
            run.runner().touchBegin({screen.x * (0.3f + 0.2f * f), screen.y * 0.4f}, f + 2,
                                    f == fingers);
        EXPECT_EQ(run.played("tap"), 1);
    }
}

TEST_F(Game3ConcentrationTest, BoardFitsEveryScreenShapeAndFollowsAResize) {
    for (const game_test::ScreenChange& c : game_test::kScreenChanges) {
        SCOPED_TRACE(game_test::describe(c));
        start(3, 3, c.from);
        run.runner().resize(c.to);
        screen = c.to;
        run.runner().frame();
        auto box = [&](const std::string& path) { return run.find(path)->rect()->worldCorners(); };
        const auto meter = box("Canvas/PlayArea/BrainMeter");
        const auto home = box("Canvas/Home");
        // The whole pass, the pipe, target and hint are on screen and under the meter.
        for (const float x : {Game3_Concentration::kFrom, Game3_Concentration::kTo}) {
            Tween::RemoveAllTweens(game->ball);
            game->ball->rect()->setAnchoredX(x);
            const auto b = box(kPista + "/Ball");
            EXPECT_GE(b[0].x, 0) << x;
            EXPECT_LE(b[2].x, c.to.x) << x;
        }
        for (const char* part : {"/Rail", "/Tubo", "/Diana", "/Ayuda"}) {
            const auto r = box(kPista + part);
            EXPECT_GE(r[0].x, 0) << part;
            EXPECT_LE(r[2].x, c.to.x) << part;
            EXPECT_GE(r[0].y, 0) << part;
            EXPECT_LT(r[2].y, std::min(meter[0].y, home[0].y)) << part;
        }
        // The rail, ball, pipe and target sit about the middle of the screen, not low with
        // the room left all above them: on 4:3 (held by the width) right at it, on the wider
        // shapes as near as the meter above and the score below allow.
        const float middle =
            (box(kPista + "/Diana")[2].y + box(kPista + "/Rail")[0].y) * 0.5f / c.to.y;
        const bool squarer = c.to.x / c.to.y < 1.5f;
        EXPECT_NEAR(middle, 0.5f, squarer ? 0.02f : 0.11f);
        touch();
        EXPECT_TRUE(game->stopGame());
    }
}

}  // namespace

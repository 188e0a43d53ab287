// Shapes in its scene: grids, the target and its silhouette, start angles and turning, right
// and wrong picks, the reward steps, the time-out, the win and the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game7_shapes.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

// Each start loads the scene anew and looks up game again, so one test can run many seeds or
// difficulties in a loop. Card numbers, center() and level() share one indexing, into cartas().
// Values read before a later start belong to the old deal and must be read again.
class Game7ShapesTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 7, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game7_Shapes", dificultad, seed, screen}));
        game = run.component<Game7_Shapes>("Game7_Shapes");
        ASSERT_NE(game, nullptr);
        run.runner().frame();  // the first deal waits for no time, which is the next frame
    }
    SceneObject* card(int k) const { return game->cartas().at(static_cast<size_t>(k)); }
    RawImageWidget* picture(int k) const {
        return card(k)->find("Imatge")->getComponent<RawImageWidget>();
    }
    // Degrees of the picture inside the card, since the turning is done on that child.
    float angle(int k) const { return card(k)->find("Imatge")->transform().localEulerAngles.z; }
    void tap(int k) { ASSERT_TRUE(run.tap(card(k)->path())); }
    // Lowest card number that is neither the centre nor the target: 0, or 1 when the target is
    // card 0. The -1 at the end would need a grid with no third card.
    int wrongCard() const {
        for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k)
            if (k != game->center() && k != game->level()) return k;
        return -1;
    }
    float brain() const { return game->progress_brain->fillAmount(); }

    game_test::GameRun run;
    Game7_Shapes* game = nullptr;
};

TEST_F(Game7ShapesTest, TheCentreShowsTheTargetOfAnotherCardInTheLooksOfTheDifficulty) {
    struct Case {
        int dificultad, cols, rows, centre;
    };
    // The centre is the middle cell counted row by row: row 1 of 5 columns gives 1*5+2 = 7, row 2
    // of 7 columns gives 2*7+3 = 17. Difficulty 9 stands for a value outside 1 to 3.
    const Case cases[] = {{1, 5, 3, 7}, {2, 7, 5, 17}, {3, 7, 5, 17}, {9, 7, 5, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        std::set<int> levels;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            start(c.dificultad, seed);
            ASSERT_EQ(static_cast<int>(game->cartas().size()), c.cols * c.rows);
            EXPECT_EQ(game->center(), c.centre);
            const int level = game->level();
            ASSERT_NE(level, c.centre);
            ASSERT_GE(level, 0);
            ASSERT_LT(level, c.cols * c.rows);
            levels.insert(level);
            // The target's card and the centre show the same picture; no other card does.
            const std::string target = picture(c.centre)->texture->name;
            EXPECT_EQ(picture(level)->texture->name, target);
            std::set<std::string> names;
            for (int k = 0; k < c.cols * c.rows; ++k) {
                // The centre is left out because it repeats the target's picture. With it gone, 14
                // names on the small grid or 34 on the large one mean that no two remaining cards
                // look alike, which also proves that only the target matches the centre.
                if (k != c.centre) names.insert(picture(k)->texture->name);
            }
            EXPECT_EQ(static_cast<int>(names.size()), c.cols * c.rows - 1) << "distinct pictures";
            // Silhouettes swap on hard itself; another value has the hard grid only.
            const bool hard = c.dificultad == 3;
            EXPECT_EQ(picture(c.centre)->color(), hard ? Color::white() : Color::black());
            EXPECT_EQ(picture(level)->color(), hard ? Color::black() : Color::white());
            EXPECT_TRUE(card(c.centre)->find("Objetivo")->activeSelf());
            EXPECT_FALSE(card(level)->find("Objetivo")->activeSelf());
        }
        EXPECT_GT(levels.size(), 8u) << "targets spread over the grid";
    }
}

// A draw of the centre's number moves to the card two further on, so that card is the target
// about twice as often as any other.
TEST_F(Game7ShapesTest, ADrawOfTheCentreTargetsTheCardTwoFurtherOn) {
    // One counter per card of the 5 by 3 easy grid, where the centre is 7 and the card two further
    // on is 9.
    std::vector<int> times(15, 0);
    const int seeds = 300;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        start(1, seed);
        ++times[static_cast<size_t>(game->level())];
    }
    EXPECT_EQ(times[7], 0);
    // Thirteen cards remain once the centre and card 9 are set aside. With an even draw over 15
    // numbers, 300 seeds give each of them about 20 and card 9 about 40, so the expected ratio is
    // 2. The limits 1.5 and 2.6 leave room for chance on either side.
    const double others = (seeds - times[9]) / 13.0;
    EXPECT_GT(times[9], 1.5 * others) << times[9] << " against " << others;
    EXPECT_LT(times[9], 2.6 * others);
}

TEST_F(Game7ShapesTest, PoolHoldsEnoughDistinctPicturesWithReadableSilhouettes) {
    start(3);
    std::set<std::string> names;
    const auto readable = TextureLibrary::global().silhouettePictures();
    for (const Texture* t : game->texturasCartas) {
        names.insert(t->name);
        // The search compares pointers, so each pool entry must be the very texture object the
        // library lists, not just one with the same name.
        EXPECT_NE(std::find(readable.begin(), readable.end(), t), readable.end()) << t->name;
    }
    EXPECT_GE(names.size(), 35u);
    // The set drops repeated names, so equal sizes mean the pool holds no picture twice.
    EXPECT_EQ(names.size(), game->texturasCartas.size());
}

TEST_F(Game7ShapesTest, PicturesStartAtWholeDegreesAndTurnOnlyAboveEasy) {
    for (const int dificultad : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << dificultad);
        start(dificultad);
        const int n = static_cast<int>(game->cartas().size());
        std::vector<float> before;
        std::set<int> starts;
        run.runner().frame();
        for (int k = 0; k < n; ++k) before.push_back(angle(k));
        run.runFor(2);
        for (int k = 0; k < n; ++k) {
            // Nothing here handles wrap-around, so the angle must run on past 360 or below 0. A
            // card that starts at 350 and turns by 20 has to read 370; a reading of 10 would give
            // -340 and fail.
            const float turned = angle(k) - before[k];
            // Twenty degrees in two seconds is ten a second, with odd cards turning towards
            // positive angles and even cards the other way.
            const float expected = dificultad == 1 ? 0.0f : (k % 2 == 1 ? 20.0f : -20.0f);
            EXPECT_NEAR(turned, expected, 0.01f) << "card " << k;
        }
        // Only on easy do the pictures stand still, so the angle read after two seconds is still
        // the start angle and can be checked for whole degrees.
        if (dificultad == 1) {
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(angle(k), std::floor(angle(k)));
                EXPECT_GE(angle(k), 0);
                EXPECT_LT(angle(k), 360);
                starts.insert(static_cast<int>(angle(k)));
            }
            // Fifteen random starts may repeat now and then, so the test asks for at least 11
            // different ones.
            EXPECT_GT(starts.size(), 10u);
        }
    }
}

TEST_F(Game7ShapesTest, ARightPickInTheFirstTenthGivesNineStepsAndTheNextRoundASecondLater) {
    start(2);
    // Half a second is well inside the first tenth of the 25-second round, which ends at 2.5 s.
    run.runFor(0.5);
    const std::string oldTarget = picture(game->center())->texture->name;
    const int level = game->level();
    tap(level);
    const double t0 = run.now();
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("pop"), 1);
    EXPECT_EQ(run.played("correct"), 1);
    EXPECT_EQ(card(level)->getComponent<AnimationPlayer>()->currentClip(), "AciertoCarta");
    // The round is played on difficulty 2 because pictures turn there; on easy the check for no
    // turning would pass whatever the lock did.
    const float angleAtPick = angle(level);
    // One frame before the ninth step is counted. The ninth marker is already showing, but the
    // meter holds only eight steps: 8 * 0.025 = 0.2. A frame later it reaches 0.225.
    run.runUntil(t0 + 2.25 - run.dt());
    EXPECT_FLOAT_EQ(angle(level), angleAtPick) << "no turning while locked";
    EXPECT_TRUE(game->progress_animation[8]->activeSelf());
    EXPECT_FALSE(game->progress_animation[9]->activeSelf());
    EXPECT_NEAR(brain(), 0.2f, 1e-5);
    run.runUntil(t0 + 2.25);
    EXPECT_NEAR(brain(), 0.225f, 1e-5);
    EXPECT_FLOAT_EQ(game->progress_bar->fillAmount(), 0);
    // The lock lasts one more second after the last step, 2.25 + 1 = 3.25, and the time bar and
    // markers are reset by the time it lifts.
    run.runUntil(t0 + 3.25 - run.dt());
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 3.25);
    EXPECT_FALSE(game->stopGame());
    EXPECT_FLOAT_EQ(game->progress_bar->fillAmount(), 1);
    EXPECT_FALSE(game->progress_animation[0]->activeSelf());
    EXPECT_FLOAT_EQ(game->timeLeftSeconds(), 25);
    EXPECT_NE(game->level(), game->center());
}

TEST_F(Game7ShapesTest, ThreeQuickWrongPicksCostThirtySecondsAndTimeOutAtOnce) {
    start(1);
    run.runFor(0.2);
    // A start of 0.25 makes the picks show both the cost and the floor: 0.15, then 0.05, then 0
    // where a plain subtraction would give -0.05.
    game->progress_brain->setFillAmount(0.25f);
    const int wrong = wrongCard();
    const float time = game->timeLeftSeconds();
    tap(wrong);
    // Besides the 10-second cost, the tap itself takes two frames, one for the press and one for
    // the release, and the clock runs through both.
    EXPECT_NEAR(game->timeLeftSeconds(), time - 10 - 2 * run.dt(), 1e-3);
    EXPECT_FLOAT_EQ(brain(), 0.15f);
    EXPECT_FALSE(game->stopGame()) << "a wrong pick does not lock";
    float volume = 0;
    EXPECT_GE(run.playedAt("wrong", 0, &volume), 0);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_EQ(card(wrong)->getComponent<AnimationPlayer>()->currentClip(), "FalloCarta");
    tap(wrong);  // the same card again costs the same again
    tap(wrongCard());
    EXPECT_EQ(run.played("wrong"), 3);
    EXPECT_FLOAT_EQ(brain(), 0.0f) << "the meter stops at empty";
    // Three picks take 30 seconds from a clock of under 25, so the time-out has to come within a
    // single further frame.
    ASSERT_TRUE(run.runUntil([&] { return run.played("lose") == 1; }, run.dt()));
    const double t0 = run.now();
    EXPECT_TRUE(game->stopGame());
    EXPECT_FLOAT_EQ(game->timeLeftSeconds(), 25);
    run.runUntil(t0 + 1 - run.dt());
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 1);
    EXPECT_FALSE(game->stopGame());
    EXPECT_FLOAT_EQ(brain(), 0.0f);
}

TEST_F(Game7ShapesTest, TheCentreCardTheTableAndLockedCardsTakeNoPick) {
    start(3);
    run.runFor(0.3);
    const float time = game->timeLeftSeconds();
    tap(game->center());
    EXPECT_EQ(run.played("pop"), 0);
    EXPECT_EQ(run.played("wrong"), 0);
    EXPECT_EQ(run.played("tap"), 1) << "the tap is still heard";
    EXPECT_EQ(card(game->center())->getComponent<AnimationPlayer>()->currentClip(), "ToqueCarta");
    // Only the two frames of the tap have passed, so the centre card cost no time.
    EXPECT_NEAR(game->timeLeftSeconds(), time - 2 * run.dt(), 1e-4);

    // Between the cards, on the table: heard, and nothing else.
    const auto table = run.find("Canvas/PlayArea/Campo/Mesa")->rect()->worldCorners();
    // The point lies 6 pixels in from the table's lower left corner, in the margin outside the
    // cards. It is pressed directly because a tap by path would need a card to aim at.
    run.runner().press(table[0] + Vec2{6, 6});
    run.runner().release(table[0] + Vec2{6, 6});
    EXPECT_EQ(run.played("tap"), 2);
    EXPECT_EQ(run.played("pop"), 0);

    tap(game->level());
    const int wrong = wrongCard();
    tap(wrong);  // during the reward steps
    EXPECT_EQ(run.played("pop"), 1);
    EXPECT_EQ(run.played("wrong"), 0);
    // The three are the centre, the table and the locked card. The right pick in between played
    // its pop and not this sound, or the count would be four.
    EXPECT_EQ(run.played("tap"), 3);
}

TEST_F(Game7ShapesTest, FiveQuickRightPicksWinThreeSecondsAfterTheLastStep) {
    start(2);
    const SceneObject* win = run.find("Overlays/WinLayer");
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(run.runUntil([&] { return !game->stopGame(); }, 4));
        // The wait keeps each pick in the first tenth of its round, so each is worth the full nine
        // steps.
        run.runFor(0.5);
        tap(game->level());
        ASSERT_TRUE(game->stopGame());
        run.runFor(2.25);
        // Four rounds give 0.9 and the fifth would give 1.125, which is held at 1, so the meter
        // fills in round five and no sooner.
        EXPECT_NEAR(brain(), std::min(1.0f, 0.225f * round), 1e-4);
        EXPECT_EQ(brain() >= 1, round == 5);
    }
    const double t0 = run.now();
    run.runUntil(t0 + 3 - 2 * run.dt());
    EXPECT_FALSE(win->activeSelf());
    run.runUntil(t0 + 3);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_TRUE(game->stopGame());
}

// The table and every card stay on screen, left of the side column and clear of the home
// button, on every screen shape and after a resize, with cards a finger can hit.
TEST_F(Game7ShapesTest, BoardFitsEveryScreenShapeAndAResizeWithFingerSizedCards) {
    const game_test::Fit fit{
        "Canvas/PlayArea/Campo/Mesa", {"Canvas/Home", "Canvas/PlayArea/Hud"}, 64, 1};
    for (const game_test::ScreenChange& c :
         game_test::screenChangesWith({{{1280, 720}, {1024, 768}},
                                       {{1024, 768}, {2400, 1080}},
                                       {{1600, 720}, {800, 600}}})) {
        // Difficulties 1 and 3 cover both grids, 5 by 3 and 7 by 5.
        for (const int dificultad : {1, 3}) {
            SCOPED_TRACE(testing::Message()
                         << game_test::describe(c) << " DIFICULTAD " << dificultad);
            start(dificultad, 7, c.from);
            for (const Vec2 screen : {c.from, c.to}) {
                // The first pass checks the screen the scene started on. The second resizes, and
                // is a plain repeat when both sizes are equal.
                if (screen.x != c.from.x || screen.y != c.from.y) {
                    run.runner().resize(screen);
                    run.runner().frame();
                }
                // A fatal failure inside the helper would only leave the helper, so this macro
                // ends the test as well.
                ASSERT_NO_FATAL_FAILURE(
                    game_test::expectBoardFits(run, screen, game->cartas(), fit));
                const auto table = run.find("Canvas/PlayArea/Campo/Mesa")->rect()->worldCorners();
                const auto hud = run.find("Canvas/PlayArea/Hud")->rect()->worldCorners();
                // Corner 0 is the lower left and corner 2 the upper right, so this compares the
                // table's right edge with the column's left edge.
                EXPECT_LE(table[2].x, hud[0].x) << "the table stays left of the side column";
                EXPECT_LE(hud[2].x, screen.x);
            }
        }
    }
}

}  // namespace

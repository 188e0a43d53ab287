// The progress pattern's arithmetic: reward steps, the round clock and the brain meter's limits.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/game_scene_kit.h"
#include "shell/progress.h"

using namespace engine;

// Checks the round-progress helpers by feeding them chosen fills and times and reading back what
// they leave in image widgets. Apart from the plain table of reward steps, the tests build a
// canvas in a SceneRunner, because the helpers work on a live fill image. A bar's fill goes
// through rewardSteps to give a step count, rewardStep then runs for each index below it, and
// startRound resets bar and stars.
TEST(ProgressTest, RewardStepsAreTheTruncatedTenthsButAtLeastOne) {
    const std::pair<float, int> cases[] = {{1.0f, 10}, {0.999f, 9}, {0.95f, 9}, {0.9f, 9},
                                           {0.7f, 7},  {0.3f, 3},   {0.2f, 2},  {0.19f, 1},
                                           {0.15f, 1}, {0.0f, 1},   {-0.5f, 1}};
    // The product has to be cut off in float: 0.7f is slightly below 0.7, yet times ten it rounds
    // to 7.0f, while in double it would stay at 6.9999999 and give 6.
    for (auto [fill, steps] : cases) EXPECT_EQ(progress::rewardSteps(fill), steps) << fill;
}

TEST(ProgressTest, RoundClockRunsOutOnlyBelowZeroAndRefills) {
    SceneRunner runner;
    SceneObject* canvas = createCanvas(runner.world(), "Canvas");
    game_scene::TimeBar bar = game_scene::addTimeBar(runner.world(), canvas);
    float timeLeft = 1.0f;
    EXPECT_FALSE(progress::tickRoundClock(timeLeft, 25, 0.5f, bar.fill));
    EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 0.5f / 25);
    // 1.0 less two halves is exactly 0 in binary, so this hits the boundary itself and not a value
    // near it.
    EXPECT_FALSE(progress::tickRoundClock(timeLeft, 25, 0.5f, bar.fill)) << "0 is not yet out";
    EXPECT_TRUE(progress::tickRoundClock(timeLeft, 25, 0.01f, bar.fill));
    EXPECT_FLOAT_EQ(timeLeft, 25);
    EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 0) << "the bar stays empty until the next round";
}

TEST(ProgressTest, BrainMeterStopsAtExactlyFullAndEmpty) {
    SceneRunner runner;
    SceneObject* canvas = createCanvas(runner.world(), "Canvas");
    ImageWidget* brain = game_scene::addBrainMeter(runner.world(), canvas).fill;
    EXPECT_FLOAT_EQ(brain->fillAmount(), 0);
    brain->setFillAmount(0.9f);
    EXPECT_TRUE(progress::addToBrain(brain, 0.4f));
    EXPECT_EQ(brain->fillAmount(), 1.0f);
    brain->setFillAmount(0.02f);
    // 0.02 - 0.05 would be -0.03; the meter has to stop at exactly 0, which is also where the loop
    // below starts.
    EXPECT_FALSE(progress::addToBrain(brain, -0.05f));
    EXPECT_EQ(brain->fillAmount(), 0.0f);

    // Forty small steps that make 1 in exact arithmetic fill it (in float they fall short).
    bool full = false;
    for (int i = 0; i < 40; ++i) {
        EXPECT_FALSE(full) << "full before the last step, at step " << i;
        full = progress::addToBrain(brain, 0.025f);
    }
    EXPECT_TRUE(full);
    EXPECT_EQ(brain->fillAmount(), 1.0f);
    brain->setFillAmount(0.9f);
    // 0.9 + 0.0999 leaves a gap of about 0.0001, so the tolerance that lets the forty steps count
    // as full must be smaller than that.
    EXPECT_FALSE(progress::addToBrain(brain, 0.0999f)) << "a visible gap is not full";
}

TEST(ProgressTest, RewardStepsLightStarsAndANewRoundPutsThemOut) {
    SceneRunner runner;
    SceneObject* canvas = createCanvas(runner.world(), "Canvas");
    game_scene::TimeBar bar = game_scene::addTimeBar(runner.world(), canvas);
    game_scene::RewardRow row = game_scene::addRewardObjects(runner.world(), canvas);
    ASSERT_EQ(row.stars.size(), 10u);
    bar.fill->setFillAmount(0.95f);
    const int n = progress::rewardSteps(bar.fill->fillAmount());
    // 0.95 gives nine steps, indexes 0 to 8. Each takes a tenth off the bar, leaving 0.05, and
    // star 9 stays dark.
    for (int i = 0; i < n; ++i) progress::rewardStep(i, bar.fill, row.stars);
    EXPECT_NEAR(bar.fill->fillAmount(), 0.05f, 1e-5);
    EXPECT_TRUE(row.stars[8]->activeSelf());
    EXPECT_FALSE(row.stars[9]->activeSelf());
    progress::startRound(bar.fill, row.stars);
    EXPECT_EQ(bar.fill->fillAmount(), 1.0f);
    for (SceneObject* s : row.stars) EXPECT_FALSE(s->activeSelf());
}

// The arithmetic of the progress pattern shared by the games with a time bar and brain meter.
// The games keep their own constants (seconds per round, increments, waits, sounds).
#pragma once

#include <span>

namespace engine {
class ImageWidget;
class SceneObject;
}  // namespace engine

namespace progress {

// Reward steps for a correct answer: the time bar's fill × 10, truncated, but at least 1.
// Worked in float, as the fill is stored, so a bar at 0.9 gives 9 steps, not 8.
int rewardSteps(float timeFill);

// Round set-up: the time bar full and reward objects 0...9 off.
void startRound(engine::ImageWidget* timeBar, std::span<engine::SceneObject* const> rewards);

// One frame of the round clock (call it only while the lock is off): timeLeft -= dt and the
// bar shows timeLeft / secondsPerRound. When the time runs out (timeLeft < 0) it refills
// timeLeft and returns true; the game then locks, plays its sound and starts the next round.
bool tickRoundClock(float& timeLeft, float secondsPerRound, float dt, engine::ImageWidget* timeBar);

// Reward step i: the bar loses a tenth and reward object i lights up.
void rewardStep(int i, engine::ImageWidget* timeBar, std::span<engine::SceneObject* const> rewards);

// Within this of 1 the brain meter counts as full (float sums of small steps fall short).
inline constexpr float kFullSlack = 1e-4f;

// Adds to the brain meter (negative to take away); the fill stays in 0...1, and a sum within
// kFullSlack of 1 is exactly 1. Returns whether the meter is now full, which is the win test.
bool addToBrain(engine::ImageWidget* brain, float amount);

}  // namespace progress

// Progress-pattern arithmetic.
#include "shell/progress.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/image_widget.h"

namespace progress {

int rewardSteps(float timeFill) {
    const float tenths = timeFill * 10.0f;
    return std::max(1, static_cast<int>(tenths));
}

void startRound(engine::ImageWidget* timeBar, std::span<engine::SceneObject* const> rewards) {
    if (timeBar) timeBar->setFillAmount(1);
    for (size_t i = 0; i < rewards.size() && i < 10; ++i)
        if (rewards[i]) rewards[i]->setActive(false);
}

bool tickRoundClock(float& timeLeft, float secondsPerRound, float dt,
                    engine::ImageWidget* timeBar) {
    timeLeft -= dt;
    if (timeBar) timeBar->setFillAmount(timeLeft / secondsPerRound);
    if (timeLeft >= 0) return false;
    timeLeft = secondsPerRound;
    return true;
}

void rewardStep(int i, engine::ImageWidget* timeBar,
                std::span<engine::SceneObject* const> rewards) {
    if (timeBar) timeBar->setFillAmount(timeBar->fillAmount() - 0.1f);
    if (i >= 0 && static_cast<size_t>(i) < rewards.size() && rewards[i])
        rewards[i]->setActive(true);
}

bool addToBrain(engine::ImageWidget* brain, float amount) {
    if (!brain) return false;
    float fill = brain->fillAmount() + amount;
    // Float steps do not add up exactly (forty steps of 0.025 make 0.9999996): a meter that
    // shows full is full, or the child would play a round more under a full meter.
    if (fill > 1 - kFullSlack) fill = 1;
    brain->setFillAmount(fill);
    return brain->fillAmount() >= 1;
}

}  // namespace progress

// Rounds of a game scene, appended to the play statistics.
#include "shell/play_tracker.h"

#include "engine/core/clock.h"
#include "engine/core/description.h"
#include "engine/core/scene_object.h"
#include "engine/core/session.h"
#include "engine/core/world.h"

// Appends a start line and an end line for each round, with running_ as the gate that keeps them
// paired: a second begin or a second end writes nothing. The start captures scene time and
// difficulty, and the end reuses both. The static calls look the tracker up by object name and do
// nothing without one.
void PlayTracker::begin() {
    if (running_) return;
    running_ = true;
    startedAt_ = world().sceneTime();
    // Kept for the end line, so both lines of a round carry the same difficulty.
    difficulty_ = engine::session().difficulty;
    play_stats::append(world(),
                       play_stats::startLine(world().clock().nowMilliseconds(), game, difficulty_));
}

void PlayTracker::end(play_stats::Outcome outcome) {
    if (!running_) return;
    running_ = false;
    // Time under an advert or the "turn me sideways" picture is not play.
    const double seconds = world().sceneTime() - startedAt_;
    play_stats::append(world(), play_stats::endLine(world().clock().nowMilliseconds(), game,
                                                    difficulty_, outcome, seconds));
}

void PlayTracker::onDestroy() {
    // Writes nothing if the round has already ended.
    end(play_stats::Outcome::Left);
}

void PlayTracker::began(engine::World& world) {
    if (engine::SceneObject* o = world.find(kObjectName))
        if (auto* t = o->getComponent<PlayTracker>()) t->begin();
}

void PlayTracker::ended(engine::World& world, play_stats::Outcome outcome) {
    if (engine::SceneObject* o = world.find(kObjectName))
        if (auto* t = o->getComponent<PlayTracker>()) t->end(outcome);
}

void PlayTracker::describeFields(engine::Description& out) const {
    out.add("game", game);
    out.add("running", running_);
}

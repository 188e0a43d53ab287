// Records a game scene's rounds for the parents' "Play" page: a start when the scene starts,
// and one end (a win, a loss, a time-out, or leaving) with the seconds played.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "shell/play_statistics.h"

namespace engine {
class World;
}

// The game kit puts one on "PlayRecord" in every game scene. The games call ended() where a
// round finishes; a round still running when the scene goes (home, back key, quitting) ends as
// left. A game that starts another round in the same scene (the word search's new game) calls
// began().
class PlayTracker : public engine::Component {
  public:
    static constexpr const char* kObjectName = "PlayRecord";
    int game = 0;  // catalogue number

    void start() override { begin(); }
    void onDestroy() override;
    // Starts a round unless one is running.
    void begin();
    // Ends the running round (nothing when none runs).
    void end(play_stats::Outcome outcome);
    bool running() const { return running_; }

    // The scene's tracker, found by name; nothing happens when the scene has none.
    static void began(engine::World& world);
    static void ended(engine::World& world, play_stats::Outcome outcome);

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "PlayTracker"; }

  private:
    bool running_ = false;
    double startedAt_ = 0;  // the world's scene time
    int difficulty_ = 0;
};

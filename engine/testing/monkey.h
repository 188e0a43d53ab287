// Monkey play: seeded random taps, drags, multi-finger touches, back keys and button presses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SceneRunner;

// Plays a loaded scene as a small child would: mostly presses on what can be pressed (buttons,
// tiles, the home button), then taps and drags anywhere, several fingers at once, the back key
// and pauses, so it wanders from scene to scene through the menus. The draws come from a
// generator of its own, seeded by `seed`: the same seed, scene and build replay the same run,
// and the game's own draws are not shifted by the monkey's.
struct MonkeyOptions {
    long long events = 1000;
    uint32_t seed = 1;
};

struct MonkeyReport {
    long long events = 0;
    long long frames = 0;
    std::map<std::string, long long> kinds;  // events by kind ("button", "tap", "drag", ...)
    std::vector<std::string> scenesVisited;  // in the order first seen
    long long sceneChanges = 0;
    size_t errorLines = 0;
    long quitRequests = 0;
    long startRssKb = 0;  // resident memory once the first scene ran a frame
    long halfRssKb = 0;  // after half of the events
    long endRssKb = 0;
    long peakRssKb = 0;  // the process's peak (VmHWM), never below the figures above

    // The summary printed by `mindora --monkey`, a few lines.
    std::string summary() const;
};

MonkeyReport runMonkey(SceneRunner& runner, const MonkeyOptions& options);

// Resident memory of this process now and at its peak, in kilobytes (0 when unknown).
long currentRssKb();
long peakRssKb();

}  // namespace engine

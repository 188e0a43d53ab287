// Scripts of timed inputs for headless runs: one action a line, parsed with line-numbered errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The latest time an action may have, in seconds.
inline constexpr double kMaxScriptTime = 3600;
// The largest screen side in pixels a run may have (--window, resize): 4096 holds every 4K
// screen, and the software renderer of headless runs maps textures onto triangles in a fixed
// point that runs out on larger ones (7,000 x 7,000 crashed inside SDL).
inline constexpr int kMaxScreenSide = 4096;

struct ScriptAction {
    enum class Kind {
        Click,       // TIME click PATH
        Press,       // TIME press X Y
        Drag,        // TIME drag X Y
        Release,     // TIME release X Y
        TouchBegin,  // TIME touch begin X Y FINGER
        TouchMove,   // TIME touch move X Y FINGER
        TouchEnd,    // TIME touch end X Y FINGER
        Screenshot,  // TIME screenshot FILE
        Dump,        // TIME dump FILE
        Load,        // TIME load SCENE
        Key,         // TIME key NAME (escape or back: the back key)
        Resize,      // TIME resize W H (the screen's new size, as a window resize or a rotation)
        Clock,       // TIME clock +1d (the wall clock moves by days, hours, minutes or seconds)
    };
    double time = 0;  // seconds since the first scene started
    Kind kind = Kind::Click;
    std::string text;  // path, file, scene or key name
    Vec2 point;        // screen pixels, y up
    int finger = 0;
    double milliseconds = 0;  // clock: how far the wall clock moves (may be negative)
    int line = 0;
};

// Parses a script. Blank lines and lines starting with '#' are skipped. Actions come back in
// time order (lines with the same time keep their order). On a bad line, returns nullopt and
// sets `error` to "line N: ...".
std::optional<std::vector<ScriptAction>> parseScript(std::string_view text, std::string& error);

const char* toString(ScriptAction::Kind kind);

}  // namespace engine

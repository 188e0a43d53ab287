// Script parser for headless runs.
#include "engine/testing/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/input/key_input.h"

namespace engine {

namespace {

// Turns script text into timed actions, one line at a time. Each line is cut into words by a view
// that shrinks from the front, so every parse step must run in the order the words appear. The
// small parsers here return false on bad input, and parseScript turns the first such failure into
// an error naming the line and gives up the whole script. Lines that parse are collected and
// sorted by time at the end. Trailing '\r' is dropped here, so files with Windows line ends parse
// the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Next whitespace-separated word of s, consumed.
std::string_view word(std::string_view& s) {
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return w;
}

// The whole word must be used up: "1.5x" fails because strtod stops at the 'x'. The finite check
// also refuses "inf", "nan" and overflow such as 1e999, so callers can compare ranges without
// minding NaN.
bool number(std::string_view w, double& out) {
    if (w.empty()) return false;
    // strtod needs a terminating zero, which a view into the script lacks.
    std::string tmp(w);
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    return end == tmp.c_str() + tmp.size() && std::isfinite(out);
}

bool integer(std::string_view w, int& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return !w.empty() && ec == std::errc() && p == w.data() + w.size();
}

// A signed step of the wall clock with its unit: "+1d", "-2h", "+30m", "+90s", "+1.5h".
bool clockStep(std::string_view w, double& ms) {
    // The shortest step is a sign, one digit and a unit. The sign is required.
    if (w.size() < 3 || (w.front() != '+' && w.front() != '-')) return false;
    double unit = 0;
    switch (w.back()) {
        case 'd':
            unit = 86'400'000;
            break;
        case 'h':
            unit = 3'600'000;
            break;
        case 'm':
            unit = 60'000;
            break;
        case 's':
            unit = 1'000;
            break;
        default:
            return false;
    }
    double n = 0;
    // Takes what lies between sign and unit: "+1.5h" gives "1.5", so 1.5 * 3,600,000 = 5,400,000
    // ms. A second minus, as in "+-1h", is refused by n < 0.
    if (!number(w.substr(1, w.size() - 2), n) || n < 0) return false;
    ms = (w.front() == '-' ? -n : n) * unit;
    // The bound is inclusive either way: "+1000d" passes, "-1001d" fails.
    return std::abs(ms) <= 1000 * 86'400'000.0;
}

}  // namespace

const char* toString(ScriptAction::Kind kind) {
    switch (kind) {
        case ScriptAction::Kind::Click:
            return "click";
        case ScriptAction::Kind::Press:
            return "press";
        case ScriptAction::Kind::Drag:
            return "drag";
        case ScriptAction::Kind::Release:
            return "release";
        case ScriptAction::Kind::TouchBegin:
            return "touch begin";
        case ScriptAction::Kind::TouchMove:
            return "touch move";
        case ScriptAction::Kind::TouchEnd:
            return "touch end";
        case ScriptAction::Kind::Screenshot:
            return "screenshot";
        case ScriptAction::Kind::Dump:
            return "dump";
        case ScriptAction::Kind::Load:
            return "load";
        case ScriptAction::Kind::Key:
            return "key";
        case ScriptAction::Kind::Resize:
            return "resize";
        case ScriptAction::Kind::Clock:
            return "clock";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::optional<std::vector<ScriptAction>> parseScript(std::string_view text, std::string& error) {
    std::vector<ScriptAction> out;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of line 1.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // pos may equal the size, which reads one last empty line after a final newline; setting it to
    // size + 1 then ends the loop. Empty text therefore yields an empty list, not an error.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line = trim(
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        // Made anew for each line, so fields a verb does not set keep their defaults.
        ScriptAction a;
        a.line = lineNo;
        std::string_view rest = line;
        // An hour bounds a run: a time past it is a slip that would run practically forever.
        if (!number(word(rest), a.time) || a.time < 0 || a.time > kMaxScriptTime)
            return fail("expected a time in seconds (a number from 0 to 3600) first");
        const std::string_view verb = word(rest);
        // Reads X, Y and perhaps a finger, in that order, and refuses leftovers: "press 10 20 30"
        // fails.
        auto point = [&](bool withFinger) -> bool {
            double x, y;
            if (!number(word(rest), x) || !number(word(rest), y)) return false;
            a.point = {static_cast<float>(x), static_cast<float>(y)};
            if (withFinger && !integer(word(rest), a.finger)) return false;
            return trim(rest).empty();
        };
        // Takes the rest of the line, so paths and names may contain spaces; a '#' in it is kept
        // as text.
        auto textArg = [&]() -> bool {
            a.text = std::string(trim(rest));
            return !a.text.empty();
        };
        using K = ScriptAction::Kind;
        if (verb == "click") {
            a.kind = K::Click;
            if (!textArg()) return fail("click needs an object path");
        } else if (verb == "press" || verb == "drag" || verb == "release") {
            a.kind = verb == "press" ? K::Press : verb == "drag" ? K::Drag : K::Release;
            if (!point(false)) return fail(std::string(verb) + " needs X Y");
        } else if (verb == "touch") {
            const std::string_view phase = word(rest);
            if (phase == "begin")
                a.kind = K::TouchBegin;
            else if (phase == "move")
                a.kind = K::TouchMove;
            else if (phase == "end")
                a.kind = K::TouchEnd;
            else
                return fail("touch needs begin, move or end");
            if (!point(true)) return fail("touch " + std::string(phase) + " needs X Y FINGER");
        } else if (verb == "screenshot" || verb == "dump" || verb == "load") {
            a.kind = verb == "screenshot" ? K::Screenshot : verb == "dump" ? K::Dump : K::Load;
            if (!textArg())
                return fail(std::string(verb) + " needs a " +
                            (verb == "load" ? "scene name" : "file"));
        } else if (verb == "key") {
            a.kind = K::Key;
            a.text = std::string(word(rest));
            if (a.text.empty() || !trim(rest).empty()) return fail("key needs one key name");
            // Checked while parsing, so a misspelt key stops the script before any action is
            // returned.
            if (!keyFromName(a.text)) return fail("unknown key \"" + a.text + "\" (escape, back)");
        } else if (verb == "resize") {
            a.kind = K::Resize;
            // Width and height travel in a.point; the range tests run only once both have parsed.
            if (!point(false) || a.point.x < 1 || a.point.y < 1 || a.point.x > kMaxScreenSide ||
                a.point.y > kMaxScreenSide)
                return fail("resize needs W H in pixels (1 to " + std::to_string(kMaxScreenSide) +
                            ")");
        } else if (verb == "clock") {
            a.kind = K::Clock;
            if (!clockStep(word(rest), a.milliseconds) || !trim(rest).empty())
                return fail("clock needs a step such as +1d, -2h, +30m or +90s (at most 1000 days)");
        } else {
            return fail("unknown action \"" + std::string(verb) +
                        "\" (click, press, drag, release, touch, key, resize, clock, screenshot, "
                        "dump, load)");
        }
        out.push_back(std::move(a));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
    return out;
}

}  // namespace engine

// The command line of the game executable.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/testing/script.h"

namespace {

// Turns the argument list into an AppOptions, reading from left to right and stopping at the first
// fault. Each option checks its own value inside the loop. Rules that join two options wait until
// the loop is over, so the order on the command line does not matter. On failure `error` holds the
// message and `out` keeps whatever was stored before the fault, so a caller must not run with it.
// The number helpers accept a text only when all of it was read: "12x" is refused, not taken as
// 12.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    // Without this an empty text would pass the floating branch as 0: strtod reads nothing, so its
    // end is also the end of the text.
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        std::string copy(s);
        char* end = nullptr;
        const double v = std::strtod(copy.c_str(), &end);
        // The finite check refuses "nan" and "inf" as well as "1e999", which overflows to
        // infinity. The range tests in parseOptions rely on it, since a NaN would slip through
        // both `s < 0` and `s > max`.
        if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // Stricter than strtod: from_chars takes no leading space and no plus sign, and no minus
        // for an unsigned type. A number too big for T sets `ec` and leaves `out` as it was.
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}

// "WxH" with both sides within what a screen can be.
bool parseSize(std::string_view s, int& w, int& h) {
    // The first x splits the text: "1280x720" gives "1280" and "720". A second one stays in the
    // height part and fails there, and "x720" fails on its empty width.
    const size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    // The sides are stored as they are read, so a refused size can still have changed `w` or `h`.
    if (!parseNumber(s.substr(0, x), w) || !parseNumber(s.substr(x + 1), h)) return false;
    return w >= 1 && h >= 1 && w <= engine::kMaxScreenSide && h <= engine::kMaxScreenSide;
}

}  // namespace

// The defaults and limits in this text are written by hand. A change to the run limit, the default
// window size, the frame time or the headless frame count has to be repeated here.
std::string usageText() {
    return "usage: mindora [--scene NAME] [--difficulty N] [--language N] [--seed N]\n"
           "               [--data-dir DIR] [--window WxH] [--headless]\n"
           "               [--seconds S | --frames N] [--dt SECONDS] [--script FILE]\n"
           "               [--dump FILE] [--screenshot FILE.png] [--monkey EVENTS]\n"
           "       mindora --list-scenes\n"
           "  Starts at the scene \"MainMenu\" unless --scene names another.\n"
           "  --difficulty 1|2|3 (easy, normal, hard) and --language 1|2|3 (English, Spanish,\n"
           "  Portuguese) are set as if chosen in the menu.\n"
           "  Without --headless a resizable window opens (1280x720 unless --window says\n"
           "  otherwise) and runs until it is closed, or for --frames / --seconds.\n"
           "  --headless runs fixed frames of --dt seconds (1/60 by default) without a window,\n"
           "  180 frames unless --frames, --seconds or a --script says otherwise, on a screen\n"
           "  of --window size; settings go to a temporary folder unless --data-dir is given.\n"
           "  --script plays timed inputs (headless only); --dump writes the scene as JSON\n"
           "  (--dump - to standard output) and --screenshot draws the last frame into a PNG.\n"
           "  A run lasts at most 3600 s of game time (--seconds, --frames, script times).\n"
           "  --monkey EVENTS (headless only) plays EVENTS seeded random gestures (taps,\n"
           "  drags, several fingers, the back key, presses on buttons) from the start scene\n"
           "  on, prints what it did, and exits 1 if any error line was logged.\n"
           "  --list-scenes prints the name of every scene, one a line; tool scenes say\n"
           "  \"(tool)\" after the name.\n";
}

// An option given twice keeps the last value; one not given keeps its default from AppOptions.
bool parseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::string_view value;
        // Moves `i` onto the value, so the loop's own step then passes it. The next argument is
        // taken whatever it looks like: "--scene --headless" asks for a scene called "--headless".
        auto takeValue = [&]() {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option elsewhere still gives an error instead
            // of the help.
            out.help = true;
        } else if (a == "--scene") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
            out.scene = std::string(value);
        } else if (a == "--frames") {
            int n = 0;
            if (!takeValue()) return false;
            // 0 is allowed and differs from not giving the option, because the field is an
            // optional. "1.5" is refused, as the whole-number reading stops at the point. This
            // limit only fits the shortest frame time; the product with --dt is checked after the
            // loop.
            if (!parseNumber(value, n) || n < 0 || n > kMaxRunFrames) {
                error = "--frames needs a whole number of frames from 0 to " +
                        std::to_string(kMaxRunFrames) + ", not \"" + std::string(value) + "\"";
                return false;
            }
            out.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!takeValue()) return false;
            if (!parseNumber(value, s) || s < 0 || s > kMaxRunSeconds) {
                error = "--seconds needs a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxRunSeconds)) + ", not \"" +
                        std::string(value) + "\"";
                return false;
            }
            out.seconds = s;
        } else if (a == "--window") {
            if (!takeValue()) return false;
            if (!parseSize(value, out.width, out.height)) {
                error = "--window needs WIDTHxHEIGHT (for example 1280x720; each from 1 to " +
                        std::to_string(engine::kMaxScreenSide) + "), not \"" +
                        std::string(value) + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!takeValue()) return false;
            // An empty path means no screenshot was asked for, so an empty value would be silently
            // ignored later.
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = std::string(value);
        } else if (a == "--seed") {
            if (!takeValue()) return false;
            // The seed is an unsigned 32-bit number: 4294967295 is the largest accepted, and -1 is
            // refused.
            if (!parseNumber(value, out.seed)) {
                error = "--seed needs a whole number, not \"" + std::string(value) + "\"";
                return false;
            }
        } else if (a == "--difficulty" || a == "--language") {
            int n = 0;
            if (!takeValue()) return false;
            if (!parseNumber(value, n) || n < 1 || n > 3) {
                error = std::string(a) + " needs 1, 2 or 3, not \"" + std::string(value) + "\"";
                return false;
            }
            (a == "--difficulty" ? out.difficulty : out.language) = n;
        } else if (a == "--data-dir") {
            if (!takeValue()) return false;
            // An empty path stands for the default folder, so it must not arrive here as a choice.
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.dataDir = std::string(value);
        } else if (a == "--dt") {
            double s = 0;
            if (!takeValue()) return false;
            // A frame longer than a second would skip through the games' timelines; one much
            // shorter than a millisecond would take practically forever to reach any time.
            if (!parseNumber(value, s) || s < kMinFrameTime || s > 1) {
                error = "--dt needs a frame time in seconds from 0.001 to 1, not \"" +
                        std::string(value) + "\"";
                return false;
            }
            out.dt = s;
        } else if (a == "--list-scenes") {
            out.listScenes = true;
        } else if (a == "--monkey") {
            long long n = 0;
            if (!takeValue()) return false;
            // 0 still counts as given: the checks below and the run itself test whether the
            // optional is set, not its value.
            if (!parseNumber(value, n) || n < 0) {
                error =
                    "--monkey needs a whole number of events, not \"" + std::string(value) + "\"";
                return false;
            }
            out.monkey = n;
        } else if (a == "--script" || a == "--dump") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = std::string(a) + " needs a file name";
                return false;
            }
            (a == "--script" ? out.script : out.dump) = std::string(value);
        } else {
            // Names must match exactly, so "--seed=5" and any loose word end here too.
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    // Waits for the loop because --dt may follow --frames. At the default 1/60 s, 216000 frames
    // make 3600 s and pass, while 216001 are refused; the small slack keeps rounding from refusing
    // the exact hour.
    if (out.frames && *out.frames * out.dt > kMaxRunSeconds + 1e-9) {
        error = "--frames " + std::to_string(*out.frames) + " of " + std::to_string(out.dt) +
                " s each is more than " + std::to_string(static_cast<int>(kMaxRunSeconds)) +
                " s of game time";
        return false;
    }
    // A run has one end: playHeadless looks at the frames first and would never reach the seconds.
    if (out.frames && out.seconds) {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    // The window and browser loops play no script, so it would be dropped without a word.
    if (!out.script.empty() && !out.headless) {
        error = "--script needs --headless";
        return false;
    }
    if (out.monkey && !out.headless) {
        error = "--monkey needs --headless";
        return false;
    }
    // runHeadless plays either the gestures or the script's actions, never both.
    if (out.monkey && !out.script.empty()) {
        error = "--monkey and --script cannot be used together";
        return false;
    }
    return true;
}

// Headless runs with scripts of timed inputs.
#include "app/script_run.h"

#include <cmath>

#include "app/options.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/key_input.h"
#include "engine/input/touch_input.h"
#include "engine/testing/dump.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui_system.h"
#include "shell/game_helper.h"

namespace {

// Plays a headless run by weaving script actions between fixed frames of a SceneRunner. Before
// each frame playHeadless compares the next action's time with the world's time. Inputs are queued
// and then delivered by running a frame, while other actions are carried out at once between
// frames. A failed action is logged with its script line and makes the result false, but the run
// goes on to its end.
constexpr int kDefaultHeadlessFrames = 180;
// Frame times add up with rounding; an action due at 1.0 s must run after frame 60 at 60 Hz.
constexpr double kTimeSlack = 1e-6;

using Kind = engine::ScriptAction::Kind;

// Keep in step with the cases of queueInput. A kind missing here goes through perform instead,
// where it gets a frame of its own and cannot share one with other inputs.
bool isInput(Kind k) {
    return k == Kind::Press || k == Kind::Drag || k == Kind::Release || k == Kind::TouchBegin ||
           k == Kind::TouchMove || k == Kind::TouchEnd || k == Kind::Key;
}

// With `runFrame` false the caller must run the frame itself, which lets several inputs share it.
// False comes back for a key the runner refuses or a kind that is no input.
bool queueInput(engine::SceneRunner& r, const engine::ScriptAction& a, bool runFrame) {
    switch (a.kind) {
        case Kind::Press:
            r.press(a.point, runFrame);
            break;
        case Kind::Drag:
            r.drag(a.point, runFrame);
            break;
        case Kind::Release:
            r.release(a.point, runFrame);
            break;
        case Kind::TouchBegin:
            r.touchBegin(a.point, a.finger, runFrame);
            break;
        case Kind::TouchMove:
            r.touchMove(a.point, a.finger, runFrame);
            break;
        case Kind::TouchEnd:
            r.touchEnd(a.point, a.finger, runFrame);
            break;
        case Kind::Key:
            return r.key(a.text, runFrame);
        default:
            return false;
    }
    return true;
}

// Returns false in every case, so callers can write `done || fail(...)` and log only when the step
// did not work.
bool fail(const engine::ScriptAction& a, const std::string& why) {
    engine::Log::error("script line ", a.line, ": ", toString(a.kind), " failed: ", why);
    return false;
}

// A click on a hidden object would press whatever lies there instead and look like success.
bool click(engine::SceneRunner& r, const engine::ScriptAction& a) {
    engine::SceneObject* o = r.find(a.text);
    if (!o || !o->rect()) return fail(a, "no UI object \"" + a.text + "\"");
    if (!o->activeInHierarchy()) return fail(a, "\"" + a.text + "\" is not active");
    // This only warns; the click is still made below. A hit on a child or a parent of the named
    // object counts as the same target, such as a label inside a button.
    if (const std::optional<engine::Vec2> at = r.centreOf(a.text)) {
        engine::SceneObject* hit = r.ui().pressTargetAt(r.world(), *at);
        const bool related = hit && (hit == o || hit->isChildOf(*o) || o->isChildOf(*hit));
        if (!related)
            engine::Log::warning("script line ", a.line, ": click \"", a.text, "\" lands on \"",
                                 hit ? hit->path() : std::string("nothing that takes a press"),
                                 "\"");
    }
    return r.click(a.text) || fail(a, "cannot click \"" + a.text + "\"");
}

bool perform(engine::SceneRunner& r, const engine::ScriptAction& a) {
    switch (a.kind) {
        case Kind::Click:
            return click(r, a);
        case Kind::Screenshot:
            if (!r.screenshot(a.text)) return fail(a, "cannot write " + a.text);
            engine::Log::info("screenshot written to ", a.text);
            return true;
        case Kind::Dump:
            return engine::writeWorldDump(r.world(), a.text) || fail(a, "cannot write " + a.text);
        case Kind::Load:
            // Checked before loading, so a misspelt name is reported with its script line.
            if (!engine::SceneRegistry::has(a.text)) return fail(a, "no scene \"" + a.text + "\"");
            r.load(a.text);
            return true;
        case Kind::Resize:
            // The point carries the new width and height here, rounded to whole units.
            r.resize({std::round(a.point.x), std::round(a.point.y)});
            return true;
        case Kind::Clock:
            r.clock().advance(a.milliseconds);
            return true;
        default:
            return queueInput(r, a, true);
    }
}

}  // namespace

// The two failures read differently: an unreadable file names the option, a bad line names the
// file and then the parser's reason.
std::optional<std::vector<engine::ScriptAction>> loadScriptFile(const AppOptions& options,
                                                                std::string& error) {
    std::string why;
    const std::optional<std::string> text = engine::readTextFile(options.script, &why);
    if (!text) {
        // A folder or a FIFO is not an empty script: the run would pass without playing.
        error = "--script " + options.script.string() + " " + why;
        return std::nullopt;
    }
    auto actions = engine::parseScript(*text, why);
    if (!actions) error = options.script.string() + ": " + why;
    return actions;
}

bool playHeadless(engine::SceneRunner& runner, const AppOptions& options,
                  const std::vector<engine::ScriptAction>& actions) {
    engine::World& w = runner.world();
    // Frames run before this call do not count towards --frames or the default length.
    const long long startFrame = w.frameCount();
    // The first rule that applies decides alone. A script without actions counts as no script and
    // gets the default 180 frames, which is 3 s at 1/60 s each.
    auto limitReached = [&] {
        if (options.frames) return w.frameCount() - startFrame >= *options.frames;
        if (options.seconds) return w.time() + kTimeSlack >= *options.seconds;
        if (!actions.empty()) return true;  // a script alone ends with its last action
        return w.frameCount() - startFrame >= kDefaultHeadlessFrames;
    };

    bool ok = true;
    size_t next = 0;
    // Inputs still queued have not reached the game yet: one finger changes phase once a
    // frame, so a press and release given one time land in two frames.
    auto inputQueued = [&] { return runner.touches().hasPending() || runner.keys().hasPending(); };
    // The limit alone does not end the run: with --frames 10 and an action due at 1.0 s, frames go
    // on until that action has run and no input is queued.
    while (next < actions.size() || inputQueued() || !limitReached()) {
        // Only the next action in the list is looked at, so one with an earlier time placed after
        // a later one waits for it.
        if (next < actions.size() && w.time() + kTimeSlack >= actions[next].time) {
            const engine::ScriptAction& a = actions[next++];
            if (isInput(a.kind)) {
                // Inputs sharing a time arrive in one frame (two fingers touching at once).
                queueInput(runner, a, false);
                // Only neighbours in the list are joined. Two touches, a screenshot and a release,
                // all at 1.0 s, give one frame for the touches, then the picture, then a frame for
                // the release.
                while (next < actions.size() && isInput(actions[next].kind) &&
                       actions[next].time == a.time)
                    queueInput(runner, actions[next++], false);
                runner.frame();
            } else {
                // perform stands first so that it still runs after an earlier failure. No frame
                // follows here, so further actions already due run before the next one.
                ok = perform(runner, a) && ok;
            }
            continue;
        }
        runner.frame();
    }
    return ok;
}

// Call it before the first scene is loaded, as both ways of opening the game do. The 1 to 3 range
// was checked by parseOptions and is not checked again; a choice not given leaves the stored one
// alone.
void applySessionChoices(engine::World& world, const AppOptions& options) {
    if (options.language) {
        GameHelper::IDIOMA = *options.language;
        world.settings().setInt("LANGUAGE", *options.language);
    }
    if (options.difficulty) {
        GameHelper::DIFICULTAD = *options.difficulty;
        world.settings().setInt("DIFICULTAD", *options.difficulty);
    }
}

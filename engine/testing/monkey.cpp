// Monkey play: picks gestures from its own seeded generator and sends them through the runner.
#include "engine/testing/monkey.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/display.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// A "Name:   1234 kB" line of /proc/self/status; 0 when it is missing.
long statusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

}  // namespace

// Both from the kernel's one account of the process (/proc/self/status), so the peak is never
// below a figure read at the same moment (statm and getrusage count differently).
long currentRssKb() {
    return statusKb("VmRSS");
}

long peakRssKb() {
    return std::max(statusKb("VmHWM"), currentRssKb());
}

std::string MonkeyReport::summary() const {
    std::ostringstream out;
    out << "monkey: " << events << " events in " << frames << " frames:";
    for (const auto& [kind, n] : kinds) out << ' ' << kind << ' ' << n;
    out << "\nmonkey: " << scenesVisited.size() << " scenes visited, " << sceneChanges
        << " scene changes:";
    for (const std::string& s : scenesVisited) out << ' ' << s;
    out << "\nmonkey: " << errorLines << " error lines";
    if (quitRequests > 0) out << ", the app was asked to quit (play went on)";
    out << "\nmonkey: peak memory " << peakRssKb << " KB; resident " << startRssKb
        << " KB after the first frame, " << halfRssKb << " KB after half of the events, "
        << endRssKb << " KB at the end\n";
    return out.str();
}

namespace {

// What a child could press: objects with an enabled pointer handler (a button that can be
// used, a hold control). Whether something covers one is checked only for the one picked.
void collectPressable(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.rect()) {
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled() || !c->handlesPointer()) continue;
            if (dynamic_cast<const InputBlocker*>(c.get())) continue;  // a backdrop, not a control
            if (const auto* b = dynamic_cast<const Button*>(c.get()); b && !b->isInteractable())
                continue;
            out.push_back(&o);
            break;
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) collectPressable(*o.child(i), out);
}

class Monkey {
  public:
    Monkey(SceneRunner& runner, const MonkeyOptions& o)
        : runner_(runner), world_(runner.world()), rng_(o.seed ^ 0x6D6F6E6Bu) {}

    MonkeyReport run(long long events) {
        noteScene();
        runner_.frame();
        ++report_.frames;
        report_.startRssKb = currentRssKb();
        for (long long i = 0; i < events; ++i) {
            oneEvent();
            ++report_.events;
            noteScene();
            // By half the run every scene has usually been seen and the art it draws made once
            // (art is made when first drawn, an overlay's when it first shows): growth after
            // that point is what a leak looks like.
            if (report_.events == std::max(1LL, events / 2)) report_.halfRssKb = currentRssKb();
        }
        // Let the last gesture's effects (a scene load, a delayed destroy) run out.
        frames(30);
        noteScene();
        report_.errorLines = Log::errorCount();
        report_.quitRequests = world_.quitRequested() ? 1 : 0;
        report_.endRssKb = currentRssKb();
        report_.peakRssKb =
            std::max({peakRssKb(), report_.startRssKb, report_.halfRssKb, report_.endRssKb});
        return report_;
    }

  private:
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner_.frame();
        report_.frames += n;
    }
    void noteScene() {
        const std::string& name = world_.activeSceneName();
        if (name != last_) {
            if (!last_.empty()) ++report_.sceneChanges;
            last_ = name;
        }
        if (std::find(report_.scenesVisited.begin(), report_.scenesVisited.end(), name) ==
            report_.scenesVisited.end())
            report_.scenesVisited.push_back(name);
    }
    Vec2 screen() const {
        const Display* d = Display::of(world_);
        return d ? d->size() : Display::kDefaultSize;
    }
    Vec2 anywhere() {
        const Vec2 s = screen();
        return {rng_.range(0.0f, s.x - 1), rng_.range(0.0f, s.y - 1)};
    }
    Vec2 near(Vec2 p, float spread) {
        const Vec2 s = screen();
        return {std::clamp(p.x + rng_.range(-spread, spread), 0.0f, s.x - 1),
                std::clamp(p.y + rng_.range(-spread, spread), 0.0f, s.y - 1)};
    }
    // A visible control's centre: a few picks among the controls, the first that is not
    // covered (by an overlay, a dialog) wins.
    bool pressable(Vec2& at) {
        UiSystem& ui = runner_.ui();
        ui.layoutNow(world_);
        targets_.clear();
        for (const auto& r : world_.roots()) collectPressable(*r, targets_);
        for (int pick = 0; pick < 6 && !targets_.empty(); ++pick) {
            const size_t i = static_cast<size_t>(rng_.range(0, static_cast<int>(targets_.size())));
            SceneObject* o = targets_[i];
            const Vec2 centre = o->rect()->worldCenter();
            if (ui.pressTargetAt(world_, centre) == o) {
                at = centre;
                return true;
            }
            targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return false;
    }
    void count(const char* kind) { ++report_.kinds[kind]; }
    // Frames that make up `seconds` of game time, at least one.
    int framesFor(float seconds) const {
        return std::max(1, static_cast<int>(std::ceil(seconds / runner_.dt())));
    }

    void tap(Vec2 at, int holdFrames) {
        runner_.press(at);
        ++report_.frames;
        frames(holdFrames);
        runner_.release(at);
        ++report_.frames;
    }

    void oneEvent() {
        const int roll = rng_.range(0, 100);
        Vec2 at;
        if (roll < 45) {
            // Buttons and tiles more often than empty space: that is what a child aims at.
            if (pressable(at)) {
                count("button");
                tap(near(at, 6), rng_.range(0, 3));
            } else {
                count("tap");
                tap(anywhere(), rng_.range(0, 2));
            }
        } else if (roll < 62) {
            count("tap");
            tap(anywhere(), rng_.range(0, 2));
        } else if (roll < 76) {
            count("drag");
            Vec2 from = anywhere();
            if (rng_.range(0, 2) == 0) pressable(from);  // often a drag starts on a piece
            const Vec2 to = anywhere();
            runner_.press(from);
            ++report_.frames;
            const int steps = rng_.range(2, 7);
            for (int s = 1; s <= steps; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(steps);
                runner_.drag(from + (to - from) * t);
                ++report_.frames;
            }
            runner_.release(to);
            ++report_.frames;
        } else if (roll < 84) {
            count("fingers");
            const int n = rng_.range(2, 5);
            std::vector<Vec2> at2;
            for (int f = 0; f < n; ++f) {
                at2.push_back(anywhere());
                runner_.touchBegin(at2.back(), f + 1, false);
            }
            frames(1);
            const int moves = rng_.range(0, 3);
            for (int m = 0; m < moves; ++m) {
                for (int f = 0; f < n; ++f) {
                    at2[static_cast<size_t>(f)] = near(at2[static_cast<size_t>(f)], 40);
                    runner_.touchMove(at2[static_cast<size_t>(f)], f + 1, false);
                }
                frames(1);
            }
            // Fingers lift together or one after the other.
            const bool together = rng_.range(0, 2) == 0;
            for (int f = 0; f < n; ++f) {
                runner_.touchEnd(at2[static_cast<size_t>(f)], f + 1, false);
                if (!together) frames(1);
            }
            if (together) frames(1);
        } else if (roll < 90) {
            count("back");
            runner_.key("back");
            ++report_.frames;
        } else if (roll < 93) {
            // A long press: a hold gate (a few seconds, so now and then one opens) or a finger
            // that rests on a piece.
            count("hold");
            if (!pressable(at)) at = anywhere();
            tap(at, framesFor(rng_.range(0, 4) == 0 ? rng_.range(2.6f, 3.4f)
                                                    : rng_.range(0.25f, 0.7f)));
        } else {
            count("wait");
            frames(framesFor(rng_.range(0.0f, 0.2f)));
        }
    }

    SceneRunner& runner_;
    World& world_;
    Rng rng_;
    MonkeyReport report_;
    std::string last_;
    std::vector<SceneObject*> targets_;
};

}  // namespace

MonkeyReport runMonkey(SceneRunner& runner, const MonkeyOptions& options) {
    Monkey monkey(runner, options);
    return monkey.run(options.events);
}

}  // namespace engine

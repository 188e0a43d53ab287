// The tap echo: finds the taps nothing answered and answers them softly.
#include "shell/tap_echo.h"

#include <algorithm>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/touch_input.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {
// Over the win and lose overlays (100), under an advert (1000).
constexpr int kSortingOrder = 500;
constexpr size_t kMostRings = 6;
}  // namespace

uint64_t TapEcho::soundsNow() const {
    const AudioSystem* a = world().system<AudioSystem>();
    if (!a) return 0;
    // Spoken lines the game starts by itself (an instruction, praise) answer no tap either.
    uint64_t n = a->soundsStarted() - a->ambientStarted();
    for (const std::string& clip : ambientClips) n -= a->soundsStarted(clip);
    // Its own answers answer no other tap (a second tap going down just as the first is
    // answered).
    return n - ownSounds_;
}

float TapEcho::unitsPerPixel() const {
    const Canvas* c = object().getComponent<Canvas>();
    const float s = c ? c->scaleFactor() : 1.0f;
    return s > 0 ? 1.0f / s : 1.0f;
}

void TapEcho::update() {
    const uint64_t before = lastSounds_;
    // Taps that lifted last frame: everything that frame (buttons, raw touch handlers, the
    // routines they started) has run, and this frame's updates before this one too.
    std::vector<Lifted> due;
    due.swap(static_cast<std::vector<Lifted>&>(lifted_));
    for (const Lifted& l : due)
        if (soundsNow() == l.soundsBefore && answers_ == l.answersBefore) echo(l.at);

    if (const auto* input = world().system<TouchInput>()) {
        const float unit = unitsPerPixel();
        for (const Touch& t : input->touches()) {
            auto it =
                std::ranges::find_if(fingers_, [&](const Finger& f) { return f.id == t.fingerId; });
            switch (t.phase) {
                case TouchPhase::Began:
                    if (it != fingers_.end()) fingers_.erase(it);
                    // From the frame before: the UI routed this press before updates ran.
                    fingers_.push_back({t.fingerId, t.position, before, lastAnswers_, false});
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    if (it != fingers_.end() &&
                        (t.position - it->start).length() * unit > maxTravel)
                        it->travelled = true;
                    break;
                case TouchPhase::Ended:
                    if (it == fingers_.end()) break;
                    if (!it->travelled && (t.position - it->start).length() * unit <= maxTravel)
                        lifted_.push_back({t.position, it->soundsBefore, it->answersBefore});
                    fingers_.erase(it);
                    break;
                case TouchPhase::Cancelled:
                    if (it != fingers_.end()) fingers_.erase(it);
                    break;
            }
        }
    }
    animateRings();
    lastSounds_ = soundsNow();
    lastAnswers_ = answers_;
}

void TapEcho::answerTap(World& world) {
    for (TapEcho* echo : world.findObjectsOfType<TapEcho>()) ++echo->answers_.value;
}

void TapEcho::echo(Vec2 screen) {
    ++echoes_.value;
    if (auto* audio = object().getComponent<AudioSource>(); audio && sound) {
        const AudioSystem* a = world().system<AudioSystem>();
        const uint64_t was = a ? a->soundsStarted() : 0;
        audio->playOneShot(sound, volume);
        if (a) ownSounds_.value += a->soundsStarted() - was;
    }
    // Reuse a ring that has finished, else add one (a few at most: older ones restart).
    Ring* ring = nullptr;
    for (Ring& r : rings_)
        if (r.object && !r.object->activeSelf()) ring = &r;
    if (!ring && rings_.size() < kMostRings) {
        SceneObject* o = createUiObject(world(), "Ring", &object());
        o->rect()->setAnchors({0, 0}, {0, 0});
        auto* img = o->addComponent<ImageWidget>();
        img->sprite = &TextureLibrary::global().art("ring", 128, 128);
        img->raycastTarget = false;
        rings_.push_back({o, 0});
        ring = &rings_.back();
    }
    if (!ring) {
        ring = &*std::ranges::min_element(rings_, {}, &Ring::started);
    }
    if (!ring->object) return;
    ring->started = world().time();
    ring->object->setActive(true);
    ring->object->rect()->setAnchoredPosition(screen * unitsPerPixel());
    animateRings();
}

void TapEcho::animateRings() {
    const double now = world().time();
    for (Ring& r : rings_) {
        SceneObject* o = r.object.get();
        if (!o || !o->activeSelf()) continue;
        const float u = ringSeconds > 0 ? static_cast<float>((now - r.started) / ringSeconds) : 1;
        if (u >= 1) {
            o->setActive(false);
            continue;
        }
        const float size = ringSize * (1 + 0.5f * u);
        o->rect()->sizeDelta = {size, size};
        if (auto* img = o->getComponent<ImageWidget>())
            img->setColor(ringColor.withAlpha(ringColor.a * (1 - u * u)));
    }
}

void TapEcho::onDisable() {
    fingers_.clear();
    lifted_.clear();
}

void TapEcho::describeFields(Description& out) const {
    out.add("echoes", echoes_.value);
}

TapEcho* addTapEcho(World& world) {
    SceneObject* canvas = createCanvas(world, "TapEcho", kSortingOrder);
    canvas->addComponent<AudioSource>();
    auto* echo = canvas->addComponent<TapEcho>();
    echo->sound = SoundBank::global().clip("soft_tap");
    return echo;
}

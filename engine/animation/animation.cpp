// Clip evaluation and playback of the animation player.
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/animation/animated_properties.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// Evaluates keyframed clips and plays them on an object and its children. While a clip plays,
// update() advances the time, writes the value of each track and sends the events that fell due.
// The pose has to be captured before the first write, so play() and sample() both do that first.
// Event handlers may call back into the player: clips are therefore found again by name after
// events, and serial_ tells a running update that a handler has taken over.
const char* toString(AnimProperty p) {
    switch (p) {
        case AnimProperty::PositionX:
            return "PositionX";
        case AnimProperty::PositionY:
            return "PositionY";
        case AnimProperty::PositionZ:
            return "PositionZ";
        case AnimProperty::ScaleX:
            return "ScaleX";
        case AnimProperty::ScaleY:
            return "ScaleY";
        case AnimProperty::ScaleZ:
            return "ScaleZ";
        case AnimProperty::RotationX:
            return "RotationX";
        case AnimProperty::RotationY:
            return "RotationY";
        case AnimProperty::RotationZ:
            return "RotationZ";
        case AnimProperty::ColorR:
            return "ColorR";
        case AnimProperty::ColorG:
            return "ColorG";
        case AnimProperty::ColorB:
            return "ColorB";
        case AnimProperty::Alpha:
            return "Alpha";
        case AnimProperty::Active:
            return "Active";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new enumerator is not handled.
    return "?";
}

// --- Tracks and clips ------------------------------------------------------------------------

float AnimationTrack::evaluate(float t) const {
    // apply() still writes this 0 to the property of a track without keys.
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; keys are few, a linear scan beats anything clever.
    size_t i = 1;
    while (i < keys.size() && keys[i].time <= t) ++i;
    // The two range checks above leave t strictly between the first and last key times, so i stops
    // inside the vector and a.time <= t < b.time.
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    // The time comparison guards the division below.
    if (interp == KeyInterp::Step || b.time <= a.time) return a.value;
    float u = (t - a.time) / (b.time - a.time);
    // From key (1 s, 10) to key (3 s, 30), t = 1.5 gives u = 0.25: Linear returns 15, while Smooth
    // turns u into 0.15625 and returns 13.125.
    if (interp == KeyInterp::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

float AnimationClip::length() const {
    // A set length wins, 0 included, even when keys or events lie beyond it.
    if (length_ >= 0) return length_;
    float end = 0;
    // Relies on sorted keys, so the last one is the latest. Tracks ending at 0.5 and 0.8 with an
    // event at 1.2 give 1.2; an empty clip gives 0.
    for (const AnimationTrack& tr : tracks)
        if (!tr.keys.empty()) end = std::max(end, tr.keys.back().time);
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::track(std::string path, AnimProperty property,
                                    std::vector<Keyframe> keys, KeyInterp interp) {
    // evaluate() needs the keys in time order. The stable sort keeps keys of equal time as given,
    // so two of them inside a track make a jump: the value runs up to the first and continues from
    // the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys), interp});
    return *this;
}

AnimationClip& AnimationClip::colour(std::string path, std::vector<std::pair<float, Color>> keys,
                                     KeyInterp interp) {
    std::vector<Keyframe> r, g, b, a;
    for (const auto& [t, c] : keys) {
        r.push_back({t, c.r});
        g.push_back({t, c.g});
        b.push_back({t, c.b});
        a.push_back({t, c.a});
    }
    track(path, AnimProperty::ColorR, std::move(r), interp);
    track(path, AnimProperty::ColorG, std::move(g), interp);
    track(path, AnimProperty::ColorB, std::move(b), interp);
    // The path is moved only in this last call, since the three before it still need it. Being an
    // Alpha track, it sets the transparency group's alpha on an object that has a group, not that
    // of the graphics.
    return track(std::move(path), AnimProperty::Alpha, std::move(a), interp);
}

AnimationClip& AnimationClip::event(float time, std::string message, MessageArg arg) {
    events.push_back({time, std::move(message), std::move(arg)});
    // fireEvents() walks the events by index and stops at the first one still to come, so they
    // must be in time order. Events at the same time are sent in the order they were added.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
    return *this;
}

// --- Properties --------------------------------------------------------------------------------

float AnimationPlayer::readProperty(SceneObject& o, AnimProperty p) {
    const Transform& t = o.transform();
    switch (p) {
        case AnimProperty::PositionX:
            return animated::position(o).x;
        case AnimProperty::PositionY:
            return animated::position(o).y;
        case AnimProperty::PositionZ:
            return t.localPosition.z;
        case AnimProperty::ScaleX:
            return t.localScale.x;
        case AnimProperty::ScaleY:
            return t.localScale.y;
        case AnimProperty::ScaleZ:
            return t.localScale.z;
        case AnimProperty::RotationX:
            return t.localEulerAngles.x;
        case AnimProperty::RotationY:
            return t.localEulerAngles.y;
        case AnimProperty::RotationZ:
            return t.localEulerAngles.z;
        case AnimProperty::ColorR:
            return animated::colour(o).r;
        case AnimProperty::ColorG:
            return animated::colour(o).g;
        case AnimProperty::ColorB:
            return animated::colour(o).b;
        case AnimProperty::Alpha:
            return animated::alpha(o);
        case AnimProperty::Active:
            // 1 and 0 fall on either side of the 0.5 threshold in writeProperty(), so a captured
            // state is restored correctly.
            return o.activeSelf() ? 1.0f : 0.0f;
    }
    return 0;
}

void AnimationPlayer::writeProperty(SceneObject& o, AnimProperty p, float v) {
    Transform& t = o.transform();
    switch (p) {
        case AnimProperty::PositionX:
        case AnimProperty::PositionY: {
            // Only one axis is replaced, so an X track and a Y track on the same object do not
            // undo each other.
            Vec2 pos = animated::position(o);
            (p == AnimProperty::PositionX ? pos.x : pos.y) = v;
            animated::setPosition(o, pos);
            break;
        }
        case AnimProperty::PositionZ:
            t.localPosition.z = v;
            break;
        case AnimProperty::ScaleX:
            t.localScale.x = v;
            break;
        case AnimProperty::ScaleY:
            t.localScale.y = v;
            break;
        case AnimProperty::ScaleZ:
            t.localScale.z = v;
            break;
        case AnimProperty::RotationX:
            t.localEulerAngles.x = v;
            break;
        case AnimProperty::RotationY:
            t.localEulerAngles.y = v;
            break;
        case AnimProperty::RotationZ:
            t.localEulerAngles.z = v;
            break;
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
            animated::setColourChannel(o,
                                       p == AnimProperty::ColorR   ? 0
                                       : p == AnimProperty::ColorG ? 1
                                                                   : 2,
                                       v);
            break;
        case AnimProperty::Alpha:
            animated::setAlpha(o, v);
            break;
        case AnimProperty::Active:
            // Exactly 0.5 counts as off. A Linear track from 0 to 1 over one second switches the
            // object on just after the middle.
            o.setActive(v > 0.5f);
            break;
    }
}

// --- Player ------------------------------------------------------------------------------------

AnimationPlayer::AnimationPlayer(std::vector<AnimationClip> clips, std::string defaultName)
    : defaultClip(std::move(defaultName)), clips_(std::move(clips)) {}

// A clip with the same name is replaced in place; if it is the one playing, playback goes on in
// the new clip at the current time. Adding a clip can move the others, so a pointer from clip()
// must not be kept across this call.
void AnimationPlayer::addClip(AnimationClip c) {
    for (AnimationClip& existing : clips_)
        if (existing.name == c.name) {
            existing = std::move(c);
            return;
        }
    clips_.push_back(std::move(c));
}

const AnimationClip* AnimationPlayer::clip(const std::string& name) const {
    for (const AnimationClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

float AnimationPlayer::clipLength(const std::string& name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length() : 0.0f;
}

// Paths are looked up at each use and not cached; callers skip a track whose target is null.
SceneObject* AnimationPlayer::resolve(const std::string& path) const {
    return path.empty() ? &object() : object().find(path);
}

void AnimationPlayer::captureInitialPose() {
    if (poseCaptured_) return;
    // Set once and for all: a later capture would read values that a clip has already changed.
    poseCaptured_ = true;
    for (const AnimationClip& c : clips_)
        for (const AnimationTrack& tr : c.tracks) {
            const auto key = std::make_pair(tr.path, tr.property);
            // Clips often share a property, and one reading for each path and property is enough.
            if (initialPose_.count(key)) continue;
            // A missing target gets no entry, so resetToInitialPose() has nothing to write for it.
            if (SceneObject* target = resolve(tr.path))
                initialPose_[key] = readProperty(*target, tr.property);
        }
}

// Tracks are written in the order they were added, so the later of two on the same property wins.
void AnimationPlayer::apply(const AnimationClip& c, float t) {
    for (const AnimationTrack& tr : c.tracks)
        if (SceneObject* target = resolve(tr.path))
            writeProperty(*target, tr.property, tr.evaluate(t));
}

bool AnimationPlayer::fireEvents(const std::string& clipName, float upTo) {
    // Remembered so that a change made by a handler shows after the message returns.
    const unsigned serial = serial_;
    for (;;) {
        // Found again for every event: a handler may add clips, which moves them.
        const AnimationClip* c = clip(clipName);
        // Running out of events, or of the clip itself, counts as success; false is kept for a
        // handler that took over.
        if (!c || nextEvent_ >= c->events.size() || c->events[nextEvent_].time > upTo) return true;
        // The event is copied because the handler may move the clips. The index advances before
        // the message is sent, so a handler that calls play() has its reset of nextEvent_ left
        // intact.
        const AnimationEvent e = c->events[nextEvent_++];
        world().sendMessage(&object(), e.message, e.arg);
        // A handler that played, stopped or reset the player has taken over.
        if (serial_ != serial) return false;
    }
}

void AnimationPlayer::play(const std::string& name) {
    const AnimationClip* c = clip(name);
    if (!c) {
        Log::warning("AnimationPlayer on ", object().name(), " has no clip ", name);
        return;
    }
    // Must come before apply(), which overwrites the values to be remembered.
    captureInitialPose();
    current_ = name;
    time_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    // Changes even when the same clip is restarted, so a fireEvents() call that is still running
    // returns false and its update() ends.
    ++serial_;
    // Only the pose is applied here; events at time 0 wait for the next update().
    apply(*c, 0);
}

void AnimationPlayer::stop() {
    playing_ = false;
    ++serial_;
}

void AnimationPlayer::resetToInitialPose() {
    playing_ = false;
    // When a handler calls this, the new serial ends the running update() before it can write the
    // clip's pose over the restored one.
    ++serial_;
    for (const auto& [key, value] : initialPose_)
        if (SceneObject* target = resolve(key.first)) writeProperty(*target, key.second, value);
}

// The playback state is untouched, so a clip that is playing writes over the sampled values at its
// next update. An unknown name is ignored without a warning.
void AnimationPlayer::sample(const std::string& name, float t) {
    if (const AnimationClip* c = clip(name)) {
        captureInitialPose();
        apply(*c, t);
    }
}

void AnimationPlayer::onEnable() {
    if (!defaultClip.empty()) play(defaultClip);
}

void AnimationPlayer::onDisable() {
    playing_ = false;
}

void AnimationPlayer::update() {
    if (!playing_) return;
    const AnimationClip* c = clip(current_);
    if (!c) {
        playing_ = false;
        return;
    }
    // Copies: event handlers may add clips or play others while this runs.
    const std::string name = current_;
    const std::string next = c->next;
    const float length = c->length();
    // A looping clip of length 0 is treated as one that ends, because subtracting 0 below would
    // never finish.
    const bool loop = c->loop && length > 0;
    time_ += Time::deltaTime() * speed;
    if (loop) {
        // A long frame can cover several rounds: with length 1 and time 2.5, the events up to the
        // end are sent for two rounds and time_ is left at 0.5. Each round sends what remains of
        // its events before the index goes back to 0.
        while (time_ >= length) {
            if (!fireEvents(name, length)) return;
            time_ -= length;
            nextEvent_ = 0;
        }
    } else if (time_ >= length) {
        // The end lands exactly on the last frame, whatever the frame timing.
        time_ = length;
        apply(*c, length);
        // Cleared before the events go out, so a handler that calls play() is not stopped again
        // afterwards.
        playing_ = false;
        if (!fireEvents(name, length)) return;
        // The last pose or a handler may have switched the object off, and then the next clip must
        // not start.
        if (!next.empty() && isActiveAndEnabled()) play(next);
        return;
    }
    // c may no longer be valid after the events sent above, so the clip is found again. The pose
    // is written before this frame's events, so their handlers see it up to date.
    if (const AnimationClip* now = clip(name)) apply(*now, time_);
    fireEvents(name, time_);
}

std::string AnimationPlayer::describe() const {
    std::ostringstream out;
    // The name stays after playback stops; a dash means that no clip has been played yet.
    out << "clip=" << (current_.empty() ? std::string("-") : std::string(current_))
        << " t=" << time_ << (playing_ ? " playing" : "");
    return out.str();
}

}  // namespace engine

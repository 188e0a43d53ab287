// Animation players: named clips of keyframed tracks on an object and its children, played by name.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/message.h"

namespace engine {

// What a track animates on its target object. Positions act on the anchored position when the
// object has a UI rectangle, else on the local position. Colour channels act on the object's
// UI graphic or sprite; Alpha on its transparency group when it has one, else on the colour's
// alpha. Active switches the object on above 0.5 and off otherwise.
enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationX,
    RotationY,
    RotationZ,
    ColorR,
    ColorG,
    ColorB,
    Alpha,
    Active,
};

const char* toString(AnimProperty p);

enum class KeyInterp {
    Linear,
    Step,    // holds each key's value until the next key
    Smooth,  // eases in and out of every key (zero slope at the keys)
};

struct Keyframe {
    float time;
    float value;
};

struct AnimationTrack {
    std::string path;  // child path from the player's object; "" is the object itself
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;  // sorted by time
    KeyInterp interp = KeyInterp::Linear;

    // The value at `t`: the first key's before it, the last key's after it.
    float evaluate(float t) const;
};

// A message sent to the player's object when playback passes `time`.
struct AnimationEvent {
    float time;
    std::string message;
    MessageArg arg;
};

class AnimationClip {
  public:
    std::string name;
    bool loop = false;
    // A clip to go on with when this one ends (not for looping clips); "" holds the last pose.
    std::string next;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    // A negative length means "the time of the last key or event".
    explicit AnimationClip(std::string clipName, float clipLength = -1)
        : name(std::move(clipName)), length_(clipLength) {}

    float length() const;
    void setLength(float seconds) { length_ = seconds; }

    // Builders for scene files.
    AnimationClip& track(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                         KeyInterp interp = KeyInterp::Linear);
    // Four tracks (r, g, b, a) through the given colours at the given times.
    AnimationClip& colour(std::string path, std::vector<std::pair<float, Color>> keys,
                          KeyInterp interp = KeyInterp::Linear);
    AnimationClip& event(float time, std::string message, MessageArg arg = {});
    AnimationClip& looping(bool on = true) {
        loop = on;
        return *this;
    }
    AnimationClip& then(std::string clip) {
        next = std::move(clip);
        return *this;
    }

  private:
    float length_ = -1;
};

// Plays one clip at a time on its object. Enabling the player plays `defaultClip` from its
// start (when set); disabling it stops playback where it is. The pose before the first play is
// remembered, so resetToInitialPose() can put every animated property back.
class AnimationPlayer : public Component {
  public:
    std::string defaultClip;
    float speed = 1;

    AnimationPlayer() = default;
    explicit AnimationPlayer(std::vector<AnimationClip> clips, std::string defaultName = {});
    // A copy has the clips and settings but has played nothing yet.

    void addClip(AnimationClip clip);
    const AnimationClip* clip(const std::string& name) const;
    bool hasClip(const std::string& name) const { return clip(name) != nullptr; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    // Seconds; 0 for an unknown clip.
    float clipLength(const std::string& name) const;

    // Starts a clip from its beginning (its first frame is applied at once). An unknown name
    // logs a warning and changes nothing.
    void play(const std::string& name);
    // Stops advancing; the pose stays as it is.
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& currentClip() const { return current_; }
    float time() const { return time_; }

    // Puts every property that any clip animates back to its value before the first play,
    // and stops.
    void resetToInitialPose();
    // Applies a clip's values at `t` without playing it.
    void sample(const std::string& name, float t);

    void onEnable() override;
    void onDisable() override;
    void update() override;
    std::string describe() const override;

    // Reads and writes one animated property of an object (for tests and tools).
    static float readProperty(SceneObject& target, AnimProperty property);
    static void writeProperty(SceneObject& target, AnimProperty property, float value);

  private:
    void captureInitialPose();
    void apply(const AnimationClip& c, float t);
    // Sends the clip's events up to `upTo`; false when a handler took over the player.
    bool fireEvents(const std::string& clipName, float upTo);
    SceneObject* resolve(const std::string& path) const;

    std::vector<AnimationClip> clips_;
    Unshared<std::string> current_;
    Unshared<float> time_;
    Unshared<bool> playing_;
    Unshared<size_t> nextEvent_;
    Unshared<unsigned> serial_;  // counts plays, stops and resets
    Unshared<bool> poseCaptured_;
    Unshared<std::map<std::pair<std::string, AnimProperty>, float>> initialPose_;
};

}  // namespace engine

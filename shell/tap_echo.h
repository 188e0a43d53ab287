// The kit's answer to a tap that nothing on the screen answered: a soft sound and a fading ring.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// Put it on a canvas drawn over the game (addTapEcho makes one). A tap is a finger that goes
// down and comes up without travelling far. A tap is answered when, from the frame before it
// went down to the frame after it came up, the game marked it so (answerTap: a game whose answer
// comes later, or shows without a sound) or the game started a sound of its own. A tap nothing
// answered (the background, an open cell, a spot a game ignores) gets `sound` and a ring
// growing where the finger lifted; an answered one gets nothing more, so a tap never sounds
// twice, and the game's handling of the tap is untouched. Drags are left alone.
class TapEcho : public engine::Component {
  public:
    engine::AudioClip sound;
    float volume = 0.6f;
    float maxTravel = 28;      // canvas units a finger may move and still be a tap
    float ringSeconds = 0.3f;  // how long a ring takes to grow and fade
    float ringSize = 96;       // canvas units across when it starts; it grows by half
    engine::Color ringColor = engine::Color::white();
    // Sounds that play on their own while the game runs (a clock's tick): they answer no tap.
    std::vector<std::string> ambientClips{"tick"};

    void update() override;
    void onDisable() override;
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "TapEcho"; }

    int echoes() const { return echoes_; }
    // The game took the tap under way (its finger is down or lifts this frame) and answers it,
    // now or a little later: that tap gets no echo.
    static void answerTap(engine::World& world);

  private:
    struct Finger {
        int id = 0;
        engine::Vec2 start;  // screen pixels
        uint64_t soundsBefore = 0;
        uint64_t answersBefore = 0;
        bool travelled = false;
    };
    struct Lifted {
        engine::Vec2 at;  // screen pixels
        uint64_t soundsBefore = 0;
        uint64_t answersBefore = 0;
    };
    struct Ring {
        engine::Ref<engine::SceneObject> object;
        double started = 0;
    };
    uint64_t soundsNow() const;
    float unitsPerPixel() const;
    void echo(engine::Vec2 screen);
    void animateRings();

    engine::Unshared<std::vector<Finger>> fingers_;
    engine::Unshared<std::vector<Lifted>> lifted_;
    engine::Unshared<std::vector<Ring>> rings_;
    engine::Unshared<uint64_t> lastSounds_;
    engine::Unshared<uint64_t> ownSounds_;
    engine::Unshared<uint64_t> answers_;      // answerTap calls
    engine::Unshared<uint64_t> lastAnswers_;  // answers_ at the end of the last update
    engine::Unshared<int> echoes_;
};

// A canvas "TapEcho" over the overlays with a TapEcho and its AudioSource.
TapEcho* addTapEcho(engine::World& world);

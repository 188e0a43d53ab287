// Particle emitters: confetti, stars and sparkles, simulated with a generator of their own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ParticleShape { Square, Circle, Star };

struct Particle {
    Vec2 position;  // world space: particles stay where they were emitted as the emitter moves
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    Color color;         // the start colour; the colour over life multiplies it
};

// Emits small shapes from its object's position. A cycle lasts `duration` seconds: particles
// come at `rate` per second plus the bursts at their times; a looping emitter starts the next
// cycle, a one-shot emitter stops emitting. Stopping only ends the emission; live particles
// run out their lifetimes. Draws come from the emitter's own generator, so an effect never
// shifts the game's random sequence. Ranges are (min, max), both ends included.
//
// Speeds, sizes, the emission area and gravity are in the emitter's own scaled units (canvas
// units on a canvas), turned into world units by the object's scale when a particle is born.
// On a canvas the emitter is a widget: its particles are drawn where it sits in the hierarchy,
// over what comes before it, faded by transparency groups above it and tinted by its colour.
// It never takes the pointer.
class ParticleEmitter : public Graphic {
  public:
    struct Burst {
        float time;
        int count;
    };

    bool looping = true;
    bool playOnEnable = false;
    float duration = 1;
    float rate = 30;
    std::vector<Burst> bursts;
    int maxParticles = 300;

    Vec2 lifetime{1.5f, 2.5f};
    Vec2 speed{150, 350};   // units per second
    float direction = 90;   // degrees, 0 along +x, 90 straight up
    float spread = 30;      // degrees either side of the direction
    Vec2 emitArea{};        // half extents of the box particles start in, around the emitter
    Vec2 gravity{0, -300};  // units per second squared
    float drag = 0;         // per second
    Vec2 size{8, 14};
    float endSize = 1;  // size multiplier at the end of a particle's life
    Vec2 spin{-180, 180};
    ParticleShape shape = ParticleShape::Square;
    // One start colour is picked at random per particle.
    std::vector<Color> startColors{Color::white()};
    // Multiplies the start colour over a particle's life (time 0 to 1); empty: no change.
    std::vector<std::pair<float, Color>> colorOverLife;
    // A picture for every particle instead of the plain shape (nullptr: the shape).
    const Texture* texture = nullptr;
    // 0: a seed derived from the object's name, so the same scene replays the same effect.
    uint32_t seed = 0;

    ParticleEmitter() { raycastTarget = false; }
    // A copy has the settings but no particles, and is not playing.

    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void clear(bool withChildren = true);
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A live particle's colour at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    // Advances the simulation by `dt` seconds (update() does it with the frame time).
    void simulate(float dt);

    void onEnable() override;
    void update() override;
    void draw(UiDrawContext& ctx) const override;
    std::string describe() const override;
    std::string typeName() const override { return "ParticleEmitter"; }

  private:
    float unitScale() const;
    void emit(int count);
    void forEachEmitter(bool withChildren, void (ParticleEmitter::*fn)());
    void playSelf();
    void stopSelf() { emitting_ = false; }
    void clearSelf() { particles_.clear(); }

    Unshared<Rng> rng_;
    Unshared<bool> seeded_;
    Unshared<bool> emitting_;
    Unshared<float> cycleTime_;
    Unshared<float> pending_;  // fractional particles owed by the rate
    Unshared<size_t> nextBurst_;
    Unshared<std::vector<Particle>> particles_;
};

}  // namespace engine

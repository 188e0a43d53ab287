// The win overlay's confetti: the player and displayer components and the static class that
// finds them in whatever scene is loaded.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {
class ParticleEmitter;
class UiRect;
}  // namespace engine

// Drives one particle emitter (and the emitters below it) for the overlay.
class ParticlesPlayer : public engine::Component {
  public:
    engine::ChildRef<engine::ParticleEmitter> particles;  // at or under this object

    ParticlesPlayer() = default;
    ParticlesPlayer(const ParticlesPlayer&) = default;
    ~ParticlesPlayer() override;

    // Looping on, then play, child emitters included.
    void StartContinuousEmission();
    // Looping off, then stop emitting; particles already alive run out.
    void StopEmission();

    std::string typeName() const override { return "ParticlesPlayer"; }
};

// Where the overlay's particles are shown. Nothing moves it today: the emitter sits where the
// scene put it.
class ParticlesDisplayer : public engine::Component {
  public:
    engine::ChildRef<engine::UiRect> imageTransform;  // at or under this object

    ParticlesDisplayer() = default;
    ParticlesDisplayer(const ParticlesDisplayer&) = default;
    ~ParticlesDisplayer() override;

    void ResetPosition() {}

    std::string typeName() const override { return "ParticlesDisplayer"; }
};

// Holds one player and one displayer across scene loads. Every operation first checks that
// they are still alive and otherwise takes the first ones in the loaded scene, so a player
// destroyed with an earlier scene is never used.
class OverlayParticles {
  public:
    static void ShowContinuousParticles();
    static void StopContinuousParticles();

    // The held components after the check (nullptr when the scene has none).
    static ParticlesPlayer* player();
    static ParticlesDisplayer* displayer();

  private:
    friend class ParticlesPlayer;
    friend class ParticlesDisplayer;
    static void IntializeCheck();

    static ParticlesPlayer* player_;
    static ParticlesDisplayer* displayer_;
};

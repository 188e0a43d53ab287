// The win overlay's confetti player, displayer and their static holder.
#include "shell/overlay_particles.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/particles/particles.h"

// Starts and stops the win overlay's confetti through two static pointers that are filled on
// demand. Each public call first runs IntializeCheck, which searches the current world for
// whichever pointer is null. The components' destructors null the pointers again, so the next call
// after a scene change searches anew.
ParticlesPlayer* OverlayParticles::player_ = nullptr;
ParticlesDisplayer* OverlayParticles::displayer_ = nullptr;

ParticlesPlayer::~ParticlesPlayer() {
    // The holder outlives scenes; it must never keep a pointer to a component that is gone.
    if (OverlayParticles::player_ == this) OverlayParticles::player_ = nullptr;
}

ParticlesDisplayer::~ParticlesDisplayer() {
    // Only the held displayer clears the pointer; destroying another one leaves it alone.
    if (OverlayParticles::displayer_ == this) OverlayParticles::displayer_ = nullptr;
}

void ParticlesPlayer::StartContinuousEmission() {
    if (!particles.resolve(object())) return;
    particles->looping = true;
    particles->play(true);
}

void ParticlesPlayer::StopEmission() {
    if (!particles.resolve(object())) return;
    particles->looping = false;
    particles->stop(true);
}

void OverlayParticles::IntializeCheck() {
    engine::World* w = engine::World::current();
    if (!w) return;
    // While the pointer is null this search repeats on each call; once it is set, the search is
    // skipped.
    if (!player_) player_ = w->findObjectOfType<ParticlesPlayer>(true);
    if (!displayer_) displayer_ = w->findObjectOfType<ParticlesDisplayer>(true);
}

ParticlesPlayer* OverlayParticles::player() {
    IntializeCheck();
    return player_;
}

ParticlesDisplayer* OverlayParticles::displayer() {
    IntializeCheck();
    return displayer_;
}

void OverlayParticles::ShowContinuousParticles() {
    IntializeCheck();
    if (displayer_) displayer_->ResetPosition();
    if (player_) player_->StartContinuousEmission();
}

void OverlayParticles::StopContinuousParticles() {
    IntializeCheck();
    if (player_) player_->StopEmission();
}

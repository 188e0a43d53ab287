// Sound output through SDL2_mixer, with a silent fallback when there is no sound device.
#pragma once

#include <memory>

#include "engine/audio/audio_system.h"

namespace platform::sdl {

// Opens the sound device. Without one (no card, no server, a broken driver) it logs one line
// and returns a silent backend: the game goes on without sound.
std::unique_ptr<engine::AudioBackend> createAudioBackend();

// Gives the world an AudioSystem that plays through createAudioBackend(), unless it has one.
// Call it before loading the first scene.
engine::AudioSystem* installAudio(engine::World& world);

}  // namespace platform::sdl

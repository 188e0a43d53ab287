// The AudioSource component: one-shot sounds with a volume, and one clip that plays (or loops)
// until stopped. Sounds go to the world's AudioSystem; without one they are skipped silently.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/description.h"

namespace engine {

class AudioSource : public Component {
  public:
    // Scene-editor values.
    AudioClip clip;            // what play() plays
    float volume = 1;          // multiplies every sound of this source; changes apply at once
    bool loop = false;         // play() repeats `clip` until stop()
    bool playOnAwake = false;  // play() when the object wakes (the music object)

    // A copy keeps the settings, not the sound that is playing.
    // Plays `c` once at `volumeScale` × volume. Never blocks; an empty clip does nothing.
    void playOneShot(const AudioClip& c, float volumeScale = 1.0f);
    // Starts `clip` from the beginning (restarting it if it plays already).
    void play();
    void stop();
    bool isPlaying() const;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "AudioSource"; }

  private:
    class AudioSystem* audio() const;

    Unshared<std::optional<int>> voice_;  // the backend's voice while play() sounds
    Unshared<double> startedAt_;
    Unshared<float> appliedVolume_;
};

}  // namespace engine

// The AudioSource component.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// Sends one object's sounds to the world's audio system. A one-shot is handed over and forgotten,
// while play() keeps the voice number it is given so that update(), stop() and isPlaying() can
// refer to it later. play() ends the voice before it, and disabling or destroying the component
// ends it too.
AudioSystem* AudioSource::audio() const {
    return world().system<AudioSystem>();
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (!c) return;
    AudioSystem* a = audio();
    if (!a) return;
    SoundEvent e{c.name(), volumeScale, volume, world().time(), object().path(), false};
    a->backend().playOneShot(e, c);
}

void AudioSource::play() {
    stop();
    if (!clip) return;
    AudioSystem* a = audio();
    if (!a) return;
    SoundEvent e{clip.name(), 1.0f, volume, world().time(), object().path(), loop};
    // A negative number means no voice was given; stop() has already emptied voice_, so
    // isPlaying() then reports false.
    if (const int v = a->backend().startVoice(e, clip); v >= 0) voice_ = v;
    startedAt_ = world().time();
    appliedVolume_ = volume;
}

void AudioSource::stop() {
    if (!voice_.has_value()) return;
    if (AudioSystem* a = audio()) a->backend().stopVoice(*voice_);
    voice_ = std::nullopt;
}

bool AudioSource::isPlaying() const {
    if (!voice_.has_value()) return false;
    // The number is kept after a clip runs out, so its end is worked out from world time.
    return loop || world().time() - startedAt_ < clip.length();
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::update() {
    if (voice_.has_value() && volume != appliedVolume_) {
        if (AudioSystem* a = audio()) a->backend().setVoiceVolume(*voice_, volume);
        appliedVolume_ = volume;
    }
}

void AudioSource::onDisable() {
    stop();
}
void AudioSource::onDestroy() {
    stop();
}

void AudioSource::describeFields(Description& out) const {
    out.add("volume", volume);
    if (clip) out.add("clip", clip.name());
    if (voice_.has_value()) out.add("playing", isPlaying());
}

}  // namespace engine

// Audio systems and the recording backend.
#include "engine/audio/audio_system.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Long headless runs must not grow without bound; tests stay far below this.
constexpr size_t kMaxRecorded = 100000;
}  // namespace

void RecordingAudioBackend::playOneShot(const SoundEvent& e, const AudioClip&) {
    if (played_.size() < kMaxRecorded) played_.push_back(e);
}

// The voice number is the entry's index in voices_. Entries are kept after stopVoice, which only
// marks them, so a number stays good until clear().
int RecordingAudioBackend::startVoice(const SoundEvent& e, const AudioClip&) {
    if (played_.size() < kMaxRecorded) played_.push_back(e);
    voices_.push_back({e, e.effectiveVolume(), true});
    return static_cast<int>(voices_.size() - 1);
}

void RecordingAudioBackend::setVoiceVolume(int voice, float volume) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].volume = volume;
}

void RecordingAudioBackend::stopVoice(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

void RecordingAudioBackend::stopAll() {
    for (Voice& v : voices_) v.playing = false;
}

int RecordingAudioBackend::count(const std::string& clip) const {
    int n = 0;
    for (const SoundEvent& e : played_) n += e.clip == clip;
    return n;
}

// Voice numbers start from 0 again after this. The totals kept by AudioSystem's counter are not
// touched.
void RecordingAudioBackend::clear() {
    played_.clear();
    voices_.clear();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>()) {
    // The counter holds a plain pointer to the backend that backend_ owns. backend_ is never
    // replaced afterwards, so the pointer lasts as long as the system.
    counting_.to = backend_.get();
}

AudioSystem::~AudioSystem() {
    backend_->stopAll();
}

// Looks the name up with find, since indexing the map would add an entry for every name asked
// about.
uint64_t AudioSystem::soundsStarted(const std::string& name) const {
    const auto it = counting_.byClip.find(name);
    return it == counting_.byClip.end() ? 0 : it->second;
}

// Tests backend_ itself: backend() hands out the counting wrapper, which is never a
// RecordingAudioBackend.
RecordingAudioBackend* AudioSystem::recorder() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

std::string AudioSystem::dumpKey() const {
    return dynamic_cast<const RecordingAudioBackend*>(backend_.get()) ? "sounds" : "";
}

// Gives an empty array when the backend does not record. The volume written is the product of both
// volumes, so a one-shot at 0.5 from a source at 0.8 shows about 0.4.
std::string AudioSystem::dumpJson() const {
    const auto* rec = dynamic_cast<const RecordingAudioBackend*>(backend_.get());
    nlohmann::json out = nlohmann::json::array();
    if (!rec) return out.dump();
    for (const SoundEvent& e : rec->played()) {
        nlohmann::json s{{"time", e.time},
                         {"clip", e.clip},
                         {"volume", e.effectiveVolume()},
                         {"source", e.source}};
        // Written only for looping sounds; a reader should take a missing key as false.
        if (e.loop) s["loop"] = true;
        out.push_back(std::move(s));
    }
    return out.dump();
}

RecordingAudioBackend* AudioSystem::installRecorder(World& world) {
    if (AudioSystem* s = world.system<AudioSystem>()) return s->recorder();
    return world.addSystem(std::make_unique<AudioSystem>())->recorder();
}

}  // namespace engine

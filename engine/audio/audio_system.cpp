// Audio systems and the recording backend.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace engine {

namespace {
// Long headless runs must not grow without bound; tests stay far below this.
constexpr size_t kMaxRecorded = 100000;
}  // namespace

// Records or forwards sound requests and keeps one spoken line going over the music. Requests pass
// through Counting, which tallies the sounds that do not loop, remembers the volume wanted for
// each looping voice and scales it by the duck level before the real backend sees it. say() either
// starts a line or parks it in waiting_; layout() watches the clock, then starts the parked line
// or brings the music back up.
void RecordingAudioBackend::playOneShot(const SoundEvent& e, const AudioClip&) {
    if (played_.size() < kMaxRecorded) played_.push_back(e);
}

int RecordingAudioBackend::startVoice(const SoundEvent& e, const AudioClip&) {
    if (played_.size() < kMaxRecorded) played_.push_back(e);
    // The voice number is the index in this list. Stopped voices keep their place, so numbers stay
    // good until clear().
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

void RecordingAudioBackend::clear() {
    played_.clear();
    voices_.clear();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>()) {
    // Counting borrows the backend that backend_ owns, so the pointer has to follow if backend_ is
    // ever replaced.
    counting_.to = backend_.get();
}

AudioSystem::~AudioSystem() {
    backend_->stopAll();
}

uint64_t AudioSystem::soundsStarted(const std::string& name) const {
    const auto it = counting_.byClip.find(name);
    return it == counting_.byClip.end() ? 0 : it->second;
}

RecordingAudioBackend* AudioSystem::recorder() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

std::string AudioSystem::dumpKey() const {
    return dynamic_cast<const RecordingAudioBackend*>(backend_.get()) ? "sounds" : "";
}

std::string AudioSystem::dumpJson() const {
    const auto* rec = dynamic_cast<const RecordingAudioBackend*>(backend_.get());
    nlohmann::json out = nlohmann::json::array();
    if (!rec) return out.dump();
    for (const SoundEvent& e : rec->played()) {
        nlohmann::json s{{"time", e.time},
                         {"clip", e.clip},
                         {"volume", e.effectiveVolume()},
                         {"source", e.source}};
        if (e.loop) s["loop"] = true;
        out.push_back(std::move(s));
    }
    return out.dump();
}

int AudioSystem::Counting::startVoice(const SoundEvent& e, const AudioClip& c) {
    if (!e.loop) {
        count(e);
        return to->startVoice(e, c);
    }
    // Loops are not counted as started. One begun during speech starts turned down: volume 0.8,
    // source volume 0.5 and duck 0.35 send an effective 0.14 to the backend, while loops keeps the
    // wanted 0.4.
    SoundEvent turned = e;
    turned.volume *= duck;
    const int v = to->startVoice(duck == 1 ? e : turned, c);
    if (v >= 0) loops[v] = e.effectiveVolume();
    return v;
}

void AudioSystem::Counting::setVoiceVolume(int voice, float v) {
    auto it = loops.find(voice);
    // A voice that is not a known loop, the spoken line included, keeps its full volume.
    if (it == loops.end()) return to->setVoiceVolume(voice, v);
    it->second = v;
    to->setVoiceVolume(voice, v * duck);
}

void AudioSystem::Counting::setDuck(float level) {
    if (level == duck) return;
    duck = level;
    // Scales from the stored volume, not from the last one sent, so repeated changes do not add up
    // and a level of 1 restores exactly what the source asked for.
    for (const auto& [voice, volume] : loops) to->setVoiceVolume(voice, volume * duck);
}

void AudioSystem::say(Line line) {
    const double now = line.clockSeconds;
    // The line's time may be later than the last layout(), and stopSpeaking() uses now_ to judge
    // whether the old voice is still live. It must not go back.
    now_ = std::max(now_, now);
    // Only one line can wait: a second one replaces the first. When the current line is already
    // past its end, the new one starts at once.
    if (line.afterCurrent && !speakingName_.empty() && now < speechEnds_) {
        waiting_ = std::move(line);
        return;
    }
    startLine(std::move(line), now);
}

void AudioSystem::startLine(Line line, double now) {
    // Runs before the clip is checked, so saying an empty clip still silences the current line. It
    // also clears waiting_.
    stopSpeaking();
    if (!line.clip) return;
    // A looping event would enter the loops map and be turned down along with the music.
    line.event.loop = false;
    speechVoice_ = counting_.startVoice(line.event, line.clip);
    speakingName_ = line.event.clip;
    speechEnds_ = now + line.clip.length();
    speechCrosses_ = line.crossesScene;
    counting_.setDuck(duckLevel);
}

void AudioSystem::stopSpeaking() {
    waiting_.reset();
    // A voice whose line has ended may already carry another sound: only a live one stops.
    if (speechVoice_ >= 0 && now_ < speechEnds_) counting_.stopVoice(speechVoice_);
    speechVoice_ = -1;
    speakingName_.clear();
    speechCrosses_ = false;
    counting_.setDuck(1);
}

const std::string& AudioSystem::speaking() const {
    return waiting_ ? waiting_->event.clip : speakingName_;
}

void AudioSystem::layout(World& world) {
    now_ = world.clock().nowMilliseconds() / 1000.0;
    if (speakingName_.empty() || now_ < speechEnds_) return;
    speechVoice_ = -1;  // ended by itself
    if (waiting_) {
        // Moved out first, because startLine() resets waiting_ through stopSpeaking().
        Line next = std::move(*waiting_);
        waiting_.reset();
        // The event was stamped when it was said; the record should show when it is heard.
        next.event.time = world.time();
        startLine(std::move(next), now_);
        return;
    }
    stopSpeaking();
}

void AudioSystem::sceneUnloaded(World&) {
    if (!speechCrosses_) stopSpeaking();
    else speechCrosses_ = false;  // it crossed into this scene; the next change ends it
}

RecordingAudioBackend* AudioSystem::installRecorder(World& world) {
    if (AudioSystem* s = world.system<AudioSystem>()) return s->recorder();
    return world.addSystem(std::make_unique<AudioSystem>())->recorder();
}

}  // namespace engine

// Sound clips.
#include "engine/audio/audio_clip.h"

#include <atomic>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples) {
    static std::atomic<uint64_t> nextId{1};
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->sampleRate = sampleRate > 0 ? sampleRate : 22050;
    d->samples = std::move(samples);
    d->id = nextId++;
    data_ = std::move(d);
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

const std::vector<int16_t>& AudioClip::samples() const {
    static const std::vector<int16_t> none;
    return data_ ? data_->samples : none;
}

double AudioClip::length() const {
    return data_ ? static_cast<double>(data_->samples.size()) / data_->sampleRate : 0.0;
}

}  // namespace engine

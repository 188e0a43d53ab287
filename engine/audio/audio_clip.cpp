// Sound clips.
#include "engine/audio/audio_clip.h"

#include <atomic>

namespace engine {

namespace {
// Fills the data block an AudioClip shares with its copies, in one of three forms: samples given
// up front, samples made on first read, or an encoded file known only by path and length. Each
// constructor sets the sample count, so length() answers without making any sound. Ids start at 1,
// which leaves 0 for an empty clip.
uint64_t nextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples) {
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->sampleRate = sampleRate > 0 ? sampleRate : 22050;
    d->count = samples.size();
    d->samples = std::move(samples);
    d->id = nextClipId();
    data_ = std::move(d);
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount,
                     std::function<std::vector<int16_t>()> make) {
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->sampleRate = sampleRate > 0 ? sampleRate : 22050;
    d->count = sampleCount;
    d->make = std::move(make);
    d->id = nextClipId();
    data_ = std::move(d);
}

AudioClip::AudioClip(std::string name, std::string file, double seconds) {
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->sampleRate = 22050;
    // Adding 0.5 rounds to the nearest sample: 0.01 s is 220.5, which becomes 221. Zero or
    // negative seconds give 0.
    d->count = seconds > 0 ? static_cast<size_t>(seconds * d->sampleRate + 0.5) : 0;
    d->file = std::move(file);
    d->id = nextClipId();
    data_ = std::move(d);
}

const std::string& AudioClip::file() const {
    static const std::string none;
    return data_ ? data_->file : none;
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

const std::vector<int16_t>& AudioClip::samples() const {
    static const std::vector<int16_t> none;
    if (!data_) return none;
    const Data& d = *data_;
    // Audio backends may read a clip off the main thread: the first reader makes it, once.
    std::call_once(d.made, [&d] {
        // A file clip leaves here with its samples empty although its count is not.
        if (!d.make) return;
        // If make throws, call_once stays unset and the next reader tries again.
        d.samples = d.make();
        d.samples.resize(d.count);  // the length promised up front is the length played
        d.make = nullptr;
    });
    return d.samples;
}

double AudioClip::length() const {
    return data_ ? static_cast<double>(data_->count) / data_->sampleRate : 0.0;
}

}  // namespace engine

// Sound clips: named mono 16-bit PCM, shared cheaply between components that play them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // An empty clip: playing it does nothing (an unset field in a scene).
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    // A clip of `sampleCount` samples made by `make` the first time they are read, so a bank of
    // recipes costs nothing until a sound plays (and nothing at all where plays are recorded).
    AudioClip(std::string name, int sampleRate, size_t sampleCount,
              std::function<std::vector<int16_t>()> make);
    // A clip kept encoded in a file (the voice bank's OGG) that the playing backend decodes
    // itself; `seconds` is its length, known from the bank's index. samples() is silence.
    AudioClip(std::string name, std::string file, double seconds);

    bool valid() const { return data_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    int sampleRate() const { return data_ ? data_->sampleRate : 0; }
    const std::vector<int16_t>& samples() const;
    double length() const;  // seconds
    // The encoded file of a file clip, else empty.
    const std::string& file() const;
    // Unique per clip in the process: backends cache their converted copy under it.
    uint64_t id() const { return data_ ? data_->id : 0; }

    // Two clips are the same when they share their sound (copies of one clip).
    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

  private:
    struct Data {
        std::string name;
        int sampleRate = 0;
        size_t count = 0;
        mutable std::once_flag made;
        mutable std::function<std::vector<int16_t>()> make;  // empty once the samples exist
        mutable std::vector<int16_t> samples;
        uint64_t id = 0;
        std::string file;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine

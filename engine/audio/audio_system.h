// Audio playback for a world: the backend interface (SDL_mixer in the window build), a silent
// backend, a recording backend for headless runs and tests, and the frame system that owns one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace engine {

// One request to play a sound, as the backend sees it.
struct SoundEvent {
    std::string clip;        // the clip's name
    float volume = 1;        // the one-shot volume asked for (playOneShot's second argument)
    float sourceVolume = 1;  // the playing AudioSource's own volume
    double time = 0;         // world time in seconds
    std::string source;      // path of the AudioSource's object
    bool loop = false;
    // A sound that plays on its own rather than answering a touch (a spoken line the game
    // starts by itself): the tap echo does not take it for an answer.
    bool ambient = false;
    float effectiveVolume() const { return volume * sourceVolume; }
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Fire and forget.
    virtual void playOneShot(const SoundEvent& e, const AudioClip& clip) = 0;
    // A voice that can be stopped or turned down later (AudioSource::play); -1 when none.
    virtual int startVoice(const SoundEvent& e, const AudioClip& clip) = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0;
    virtual void stopVoice(int voice) = 0;
    // Everything quiet at once (shutting down, losing the device).
    virtual void stopAll() = 0;
};

// Plays nothing: the fallback when no sound device can be had.
class SilentAudioBackend final : public AudioBackend {
  public:
    void playOneShot(const SoundEvent&, const AudioClip&) override {}
    int startVoice(const SoundEvent&, const AudioClip&) override { return -1; }
    void setVoiceVolume(int, float) override {}
    void stopVoice(int) override {}
    void stopAll() override {}
};

// Plays nothing and remembers every request, for headless runs and tests.
class RecordingAudioBackend final : public AudioBackend {
  public:
    struct Voice {
        SoundEvent event;
        float volume = 1;  // the latest volume set
        bool playing = true;
    };

    void playOneShot(const SoundEvent& e, const AudioClip& clip) override;
    int startVoice(const SoundEvent& e, const AudioClip& clip) override;
    void setVoiceVolume(int voice, float volume) override;
    void stopVoice(int voice) override;
    void stopAll() override;

    // Every sound asked for, one-shots and voices, in order.
    const std::vector<SoundEvent>& played() const { return played_; }
    // How many times a clip of that name was played.
    int count(const std::string& clip) const;
    const std::vector<Voice>& voices() const { return voices_; }
    void clear();

  private:
    std::vector<SoundEvent> played_;
    std::vector<Voice> voices_;
};

class AudioSystem final : public EngineSystem {
  public:
    // nullptr: a recording backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // Every sound goes through here; it counts what starts and passes it on.
    AudioBackend& backend() { return counting_; }
    // How many sounds have started so far, one-shots and voices that do not loop, on any
    // backend (lets the shell tell whether anything answered a tap); and how many of them
    // were the clip `name`.
    uint64_t soundsStarted() const { return counting_.started; }
    uint64_t soundsStarted(const std::string& name) const;
    // How many of them were ambient (SoundEvent::ambient).
    uint64_t ambientStarted() const { return counting_.ambient; }

    // Speech: one spoken line at a time, over everything else, with the looping sounds (the
    // music) turned down to duckLevel while it lasts. say() stops the line that is speaking
    // and starts `clip` now; with `afterCurrent` it waits instead until the current line has
    // ended (a game's instruction after the menu said the game's name). A line stops when
    // the scene changes unless it asks to cross it (`crossesScene`).
    // `clockSeconds` is the world clock's time (World::clock(), in seconds) as it is said: a
    // line's end is kept on that clock, which runs with the sound even when slow frames hold
    // the game's time back; the recorded time stays the game's (event.time).
    struct Line {
        AudioClip clip;
        SoundEvent event;
        bool afterCurrent = false;
        bool crossesScene = false;
        double clockSeconds = 0;
    };
    void say(Line line);
    void stopSpeaking();
    // The line speaking now, or waiting to; empty when quiet.
    const std::string& speaking() const;
    float duckLevel = 0.35f;
    // The recorder when this system records (headless), else nullptr.
    RecordingAudioBackend* recorder();

    // Adds an AudioSystem with a recording backend unless the world has an AudioSystem
    // already; returns the world's recorder (nullptr if its system plays to a device).
    // Call it before the scene loads, outside the frame.
    static RecordingAudioBackend* installRecorder(World& world);

    // The headless dump's "sounds" section: every sound played (time, clip, volume, source),
    // when this system records; no section when it plays to a device.
    std::string dumpKey() const override;
    std::string dumpJson() const override;
    void layout(World& world) override;
    void sceneUnloaded(World& world) override;

  private:
    // Counts what starts, and turns the looping voices down while a line is spoken (their
    // sources still set the volume they want; this scales it).
    struct Counting final : AudioBackend {
        AudioBackend* to = nullptr;
        uint64_t started = 0;
        uint64_t ambient = 0;
        std::map<std::string, uint64_t> byClip;
        std::map<int, float> loops;  // looping voice -> the volume its source asked for
        float duck = 1;
        void count(const SoundEvent& e) {
            ++started;
            ambient += e.ambient;
            ++byClip[e.clip];
        }
        void playOneShot(const SoundEvent& e, const AudioClip& c) override {
            count(e);
            to->playOneShot(e, c);
        }
        int startVoice(const SoundEvent& e, const AudioClip& c) override;
        void setVoiceVolume(int voice, float v) override;
        void stopVoice(int voice) override {
            loops.erase(voice);
            to->stopVoice(voice);
        }
        void stopAll() override {
            loops.clear();
            to->stopAll();
        }
        void setDuck(float level);
    };
    void startLine(Line line, double now);

    std::unique_ptr<AudioBackend> backend_;
    Counting counting_;
    std::optional<Line> waiting_;  // starts when the current line ends
    std::string speakingName_;
    int speechVoice_ = -1;
    double speechEnds_ = 0;
    bool speechCrosses_ = false;
    double now_ = 0;
};

}  // namespace engine

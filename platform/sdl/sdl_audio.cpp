// SDL2_mixer playback: one chunk per clip (converted once), one-shots on a pool of channels and
// looping voices on channels of their own, so a burst of taps never cuts the music.
//
// On desktop Linux the mixer library is opened when the sound device is, not when the program
// starts: it brings its decoders (Ogg, FLAC, MP3, MOD, MIDI with their own libraries, some twenty
// in all), which a headless run, a test or a tool never plays through. Where it cannot be
// opened, the game goes on without sound, as without a sound device.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef MINDORA_MIXER_AT_RUN_TIME
#include <dlfcn.h>
#endif

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/audio/wav.h"
#include "engine/core/log.h"

namespace platform::sdl {

namespace {

// The mixer functions used here, each called through `mix.Name`.
#define MINDORA_MIXER_FUNCTIONS(X) \
    X(Init)                        \
    X(OpenAudio)                   \
    X(CloseAudio)                  \
    X(AllocateChannels)            \
    X(GroupChannels)               \
    X(GroupAvailable)              \
    X(GroupOldest)                 \
    X(HaltChannel)                 \
    X(Volume)                      \
    X(PlayChannel)                 \
    X(LoadWAV_RW)                  \
    X(FreeChunk)

struct MixerApi {
#define MINDORA_MIXER_POINTER(name) decltype(&Mix_##name) name = nullptr;
    MINDORA_MIXER_FUNCTIONS(MINDORA_MIXER_POINTER)
#undef MINDORA_MIXER_POINTER
};

MixerApi mix;

// Fills `mix` once; empty when the library is missing, with the reason in `why`.
bool loadMixer(std::string& why) {
    static bool loaded = false;
    static std::string failure;
    if (!loaded && failure.empty()) {
#ifdef MINDORA_MIXER_AT_RUN_TIME
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* e = dlerror();
            failure = e ? e : "libSDL2_mixer-2.0.so.0 cannot be opened";
        } else {
            MixerApi api;
#define MINDORA_MIXER_LOOKUP(name)                                                    \
    api.name = reinterpret_cast<decltype(&Mix_##name)>(dlsym(library, "Mix_" #name)); \
    if (!api.name && failure.empty()) failure = "libSDL2_mixer has no Mix_" #name;
            MINDORA_MIXER_FUNCTIONS(MINDORA_MIXER_LOOKUP)
#undef MINDORA_MIXER_LOOKUP
            if (failure.empty()) mix = api;
            // The library stays open for the rest of the run: its callbacks run on SDL's
            // audio thread.
        }
#else
#define MINDORA_MIXER_DIRECT(name) mix.name = &Mix_##name;
        MINDORA_MIXER_FUNCTIONS(MINDORA_MIXER_DIRECT)
#undef MINDORA_MIXER_DIRECT
#endif
        loaded = failure.empty();
    }
    why = failure;
    return loaded;
}

// Engine clips reach the sound device here through SDL2_mixer. installAudio gives the world a
// system built on createAudioBackend, which picks MixerBackend once the device is open and a
// silent backend otherwise. One-shots and voices both get their chunk from chunkFor, then take a
// free channel from their own group. A voice's handle is simply its channel number, so handles
// start at kOneShotChannels.
constexpr int kOneShotChannels = 20;
constexpr int kVoiceChannels = 4;
constexpr int kOneShotGroup = 0, kVoiceGroup = 1;

int mixVolume(float v) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 + 0.5, cut to
    // 90. Clamping first matters because Mix_Volume treats a negative volume as a query and
    // changes nothing.
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

class MixerBackend final : public engine::AudioBackend {
  public:
    MixerBackend() {
        mix.AllocateChannels(kOneShotChannels + kVoiceChannels);
        mix.GroupChannels(0, kOneShotChannels - 1, kOneShotGroup);
        mix.GroupChannels(kOneShotChannels, kOneShotChannels + kVoiceChannels - 1, kVoiceGroup);
    }
    ~MixerBackend() override {
        mix.HaltChannel(-1);
        for (auto& [id, chunk] : chunks_) mix.FreeChunk(chunk);
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playOneShot(const engine::SoundEvent& e, const engine::AudioClip& clip) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return;
        int channel = mix.GroupAvailable(kOneShotGroup);
        if (channel < 0) {
            // All busy: the oldest one-shot is nearly over anyway.
            channel = mix.GroupOldest(kOneShotGroup);
            if (channel < 0) return;
            mix.HaltChannel(channel);
        }
        // Volume before play, so the first samples already have it.
        mix.Volume(channel, mixVolume(e.effectiveVolume()));
        mix.PlayChannel(channel, chunk, 0);
    }

    int startVoice(const engine::SoundEvent& e, const engine::AudioClip& clip) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return -1;
        const int channel = mix.GroupAvailable(kVoiceGroup);
        if (channel < 0) {
            engine::Log::warning("audio: more than ", kVoiceChannels, " playing sources; \"",
                                 e.clip, "\" is skipped");
            return -1;
        }
        mix.Volume(channel, mixVolume(e.effectiveVolume()));
        mix.PlayChannel(channel, chunk, e.loop ? -1 : 0);
        return channel;
    }

    void setVoiceVolume(int voice, float volume) override {
        if (voice >= kOneShotChannels) mix.Volume(voice, mixVolume(volume));
    }
    void stopVoice(int voice) override {
        if (voice >= kOneShotChannels) mix.HaltChannel(voice);
    }
    void stopAll() override { mix.HaltChannel(-1); }

  private:
    Mix_Chunk* chunkFor(const engine::AudioClip& clip) {
        if (!clip) return nullptr;
        auto it = chunks_.find(clip.id());
        if (it != chunks_.end()) return it->second;
        if (!clip.file().empty()) {
            // A spoken line, kept encoded (OGG Vorbis): SDL_mixer decodes it.
            Mix_Chunk* chunk = mix.LoadWAV_RW(SDL_RWFromFile(clip.file().c_str(), "rb"), 1);
            if (!chunk)
                engine::Log::warning("audio: cannot read \"", clip.file(), "\": ", Mix_GetError());
            chunks_.emplace(clip.id(), chunk);
            return chunk;
        }
        if (clip.samples().empty()) return nullptr;
        // Through an in-memory WAV, SDL_mixer converts rate and channels to the device's.
        const std::string wav = engine::encodeWav(clip.samples(), clip.sampleRate());
        Mix_Chunk* chunk =
            mix.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk)
            engine::Log::warning("audio: cannot prepare \"", clip.name(), "\": ", Mix_GetError());
        chunks_.emplace(clip.id(), chunk);
        return chunk;
    }

    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<engine::AudioBackend> createAudioBackend() {
    static bool toldNoDevice = false;
    auto silent = [](const std::string& why) -> std::unique_ptr<engine::AudioBackend> {
        if (!toldNoDevice)
            engine::Log::warning("audio: no sound device (", why,
                                 "); the game goes on without sound");
        toldNoDevice = true;
        return std::make_unique<engine::SilentAudioBackend>();
    };
    if (std::string why; !loadMixer(why)) return silent(why);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    mix.Init(MIX_INIT_OGG);  // the voice bank; without the decoder a line fails on its own
    if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    return std::make_unique<MixerBackend>();
}

engine::AudioSystem* installAudio(engine::World& world) {
    if (auto* existing = world.system<engine::AudioSystem>()) return existing;
    return world.addSystem(std::make_unique<engine::AudioSystem>(createAudioBackend()));
}

}  // namespace platform::sdl

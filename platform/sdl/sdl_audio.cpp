// SDL2_mixer playback: one chunk per clip (converted once), one-shots on a pool of channels and
// looping voices on channels of their own, so a burst of taps never cuts the music.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/audio/wav.h"
#include "engine/core/log.h"

namespace platform::sdl {

namespace {

constexpr int kOneShotChannels = 20;
constexpr int kVoiceChannels = 4;
constexpr int kOneShotGroup = 0, kVoiceGroup = 1;

int mixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

class MixerBackend final : public engine::AudioBackend {
  public:
    MixerBackend() {
        Mix_AllocateChannels(kOneShotChannels + kVoiceChannels);
        Mix_GroupChannels(0, kOneShotChannels - 1, kOneShotGroup);
        Mix_GroupChannels(kOneShotChannels, kOneShotChannels + kVoiceChannels - 1, kVoiceGroup);
    }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playOneShot(const engine::SoundEvent& e, const engine::AudioClip& clip) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return;
        int channel = Mix_GroupAvailable(kOneShotGroup);
        if (channel < 0) {
            // All busy: the oldest one-shot is nearly over anyway.
            channel = Mix_GroupOldest(kOneShotGroup);
            if (channel < 0) return;
            Mix_HaltChannel(channel);
        }
        // Volume before play, so the first samples already have it.
        Mix_Volume(channel, mixVolume(e.effectiveVolume()));
        Mix_PlayChannel(channel, chunk, 0);
    }

    int startVoice(const engine::SoundEvent& e, const engine::AudioClip& clip) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return -1;
        const int channel = Mix_GroupAvailable(kVoiceGroup);
        if (channel < 0) {
            engine::Log::warning("audio: more than ", kVoiceChannels, " playing sources; \"",
                                 e.clip, "\" is skipped");
            return -1;
        }
        Mix_Volume(channel, mixVolume(e.effectiveVolume()));
        Mix_PlayChannel(channel, chunk, e.loop ? -1 : 0);
        return channel;
    }

    void setVoiceVolume(int voice, float volume) override {
        if (voice >= kOneShotChannels) Mix_Volume(voice, mixVolume(volume));
    }
    void stopVoice(int voice) override {
        if (voice >= kOneShotChannels) Mix_HaltChannel(voice);
    }
    void stopAll() override { Mix_HaltChannel(-1); }

  private:
    Mix_Chunk* chunkFor(const engine::AudioClip& clip) {
        if (!clip) return nullptr;
        auto it = chunks_.find(clip.id());
        if (it != chunks_.end()) return it->second;
        if (!clip.file().empty()) {
            // A spoken line, kept encoded (OGG Vorbis): SDL_mixer decodes it.
            Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
            if (!chunk)
                engine::Log::warning("audio: cannot read \"", clip.file(), "\": ", Mix_GetError());
            chunks_.emplace(clip.id(), chunk);
            return chunk;
        }
        if (clip.samples().empty()) return nullptr;
        // Through an in-memory WAV, SDL_mixer converts rate and channels to the device's.
        const std::string wav = engine::encodeWav(clip.samples(), clip.sampleRate());
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    Mix_Init(MIX_INIT_OGG);  // the voice bank; without the decoder a line fails on its own
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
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

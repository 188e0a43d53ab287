// The sound bank: every clip of the games by name, synthesised from the recipes in
// assets/sounds/bank.txt (compiled in), plus the spoken language names.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class SoundBank {
  public:
    static constexpr int kSampleRate = 22050;

    // The bank the game uses. Main thread only.
    static SoundBank& global();

    SoundBank();
    // A bank from other recipe text (tests).
    explicit SoundBank(std::string recipes);

    // Synthesises every clip now rather than on first use.
    void preload();

    // The clip of that name; an unknown name logs one line (once per name) and gets a silent
    // clip of that name, so a scene still runs and a recording still shows what was asked for.
    const AudioClip& clip(std::string_view name);
    // nullptr when the bank has no clip of that name.
    const AudioClip* find(std::string_view name);
    std::vector<std::string> names();

    // The spoken name of a language (1 English, 2 Spanish, 3 Portuguese), made at build time
    // with espeak-ng (<voice folder>/names/, a bank like a language's, or one WAV a name in
    // the voice folder); without it a distinct chime per language. Other codes: the English one.
    const AudioClip& languageName(int idioma);
    // Where the spoken names are looked for (default: the build's generated assets/voice/).
    void setVoiceFolder(std::filesystem::path folder);
    const std::filesystem::path& voiceFolder() const { return voiceFolder_; }

    // A spoken line of the voice bank made at build time (<voice folder>/<language>/index.tsv
    // and one file per line), by language folder ("en", "es", "pt") and line id ("game5");
    // the clip is named "voice/en/game5". nullptr when the bank has no such line; a language
    // without a bank logs one line, once.
    const AudioClip* voiceLine(std::string_view language, std::string_view id);
    // Bytes of the voice bank's files for a language (0 without one).
    size_t voiceBankBytes(std::string_view language);
    // A language's bank is read once, when its first line is asked for; after files were put in
    // its folder since (a bank that arrives while the game runs), this reads it again next time.
    void voiceBankChanged(std::string_view language);

    size_t bytes();

  private:
    void ensure();

    std::string recipes_;
    bool built_ = false;
    std::map<std::string, AudioClip, std::less<>> clips_;
    std::map<std::string, AudioClip, std::less<>> missing_;
    std::map<int, AudioClip> voices_;
    std::filesystem::path voiceFolder_;
    struct LineBank {
        std::map<std::string, AudioClip, std::less<>> lines;
        size_t bytes = 0;
    };
    const LineBank& lineBank(std::string_view language);
    std::map<std::string, LineBank, std::less<>> lineBanks_;
};

}  // namespace engine

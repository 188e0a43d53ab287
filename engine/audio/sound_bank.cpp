// The sound bank.
#include "engine/audio/sound_bank.h"

#include <cstdlib>

#include "engine/assets/texture_library.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

// Generated at build time from assets/sounds/bank.txt.
extern const char* const kSoundBankRecipes;

// Hands out clips by name from three sources: effects synthesised from text recipes, spoken lines
// listed in an index file per language, and the spoken names of three languages. Each source is
// read when first asked for and then cached. Failures step down instead of stopping the game: a
// spoken name that cannot be had becomes a chime from the recipes, and an unknown effect becomes a
// silent clip.
SoundBank& SoundBank::global() {
    static SoundBank bank;
    return bank;
}

SoundBank::SoundBank() : SoundBank(std::string(kSoundBankRecipes)) {}

// The voice folder is taken from the defaults at this moment; a bank that already exists follows a
// later change only through setVoiceFolder().
SoundBank::SoundBank(std::string recipes)
    : recipes_(std::move(recipes)), voiceFolder_(AssetPaths::defaults().generated / "voice") {}

void SoundBank::ensure() {
    if (built_) return;
    built_ = true;
    std::vector<std::string> errors;
    // Each clip is synthesised when first played, not all of them when the first is asked for.
    for (Recipe& r : parseRecipes(recipes_, &errors)) {
        // The name and length are taken before the recipe is moved into the lambda below. The
        // length lets the clip report its duration without being synthesised.
        const std::string name = r.name;
        const size_t count = synthesizedLength(r, kSampleRate);
        auto make = [recipe = std::move(r)] { return synthesize(recipe, kSampleRate); };
        clips_.emplace(name, AudioClip(name, kSampleRate, count, std::move(make)));
    }
    for (const std::string& e : errors) Log::warning("audio: sound recipes, ", e);
}

void SoundBank::preload() {
    ensure();
    for (auto& [name, c] : clips_) c.samples();
    for (int i = 1; i <= 3; ++i) languageName(i);
}

const AudioClip* SoundBank::find(std::string_view name) {
    ensure();
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

const AudioClip& SoundBank::clip(std::string_view name) {
    if (const AudioClip* c = find(name)) return *c;
    // Kept per name, so a missing sound warns once and later requests get the same clip with the
    // same id.
    auto it = missing_.find(name);
    if (it == missing_.end()) {
        Log::warning("audio: no sound named \"", name, "\"; playing silence instead");
        it = missing_.emplace(std::string(name), AudioClip(std::string(name), kSampleRate, {}))
                 .first;
    }
    return it->second;
}

std::vector<std::string> SoundBank::names() {
    ensure();
    std::vector<std::string> out;
    for (const auto& [name, c] : clips_) out.push_back(name);
    return out;
}

void SoundBank::setVoiceFolder(std::filesystem::path folder) {
    voiceFolder_ = std::move(folder);
    // Both caches hold clips from the old folder. References from languageName() and pointers from
    // voiceLine() end here; copied clips live on.
    voices_.clear();
    lineBanks_.clear();
}

// A folder without an index is cached too, as an empty bank, so the disk is not read again for
// each line asked for. voiceBankChanged() or setVoiceFolder() makes it look again.
const SoundBank::LineBank& SoundBank::lineBank(std::string_view language) {
    auto it = lineBanks_.find(language);
    if (it != lineBanks_.end()) return it->second;
    LineBank bank;
    const std::filesystem::path folder = voiceFolder_ / std::string(language);
    const auto index = readTextFile(folder / "index.tsv");
    if (!index) {
        static bool told = false;  // expected without espeak-ng at build time: say it once
        if (!told)
            Log::info("audio: no voice bank in ", folder.string(), "; the games say nothing");
        told = true;
    } else {
        // "id<TAB>file<TAB>seconds" a line; a file name is a plain name inside the folder.
        size_t start = 0;
        while (start < index->size()) {
            size_t end = index->find('\n', start);
            // The last row may lack its newline.
            if (end == std::string::npos) end = index->size();
            const std::string row = index->substr(start, end - start);
            start = end + 1;
            const size_t a = row.find('\t');
            const size_t b = a == std::string::npos ? a : row.find('\t', a + 1);
            // Blank rows and rows with fewer than two tabs are skipped without a word. For
            // "hi<TAB>hi.ogg<TAB>1.5", a is 2 and b is 9, which gives the id "hi", the file
            // "hi.ogg" and the seconds text "1.5".
            if (b == std::string::npos) continue;
            const std::string id = row.substr(0, a);
            const std::string file = row.substr(a + 1, b - a - 1);
            char* stop = nullptr;
            const std::string secondsText = row.substr(b + 1);
            const double seconds = std::strtod(secondsText.c_str(), &stop);
            // Text that is no number reads as 0 and fails the range. The range test is negated as
            // a whole so that NaN, which fails every comparison, is refused as well.
            if (id.empty() || file.empty() || file.find('/') != std::string::npos ||
                file.starts_with(".") || !(seconds > 0 && seconds < 60)) {
                Log::warning("audio: voice bank ", folder.string(), ": bad line \"", row, "\"");
                continue;
            }
            std::error_code ec;
            // The error code form reports a missing file instead of throwing, so one bad row costs
            // only its own line.
            const auto size = std::filesystem::file_size(folder / file, ec);
            if (ec) {
                Log::warning("audio: voice bank ", folder.string(), ": no file ", file);
                continue;
            }
            bank.bytes += size;
            const std::string name = "voice/" + std::string(language) + "/" + id;
            // When an id appears twice, the later row wins.
            bank.lines.insert_or_assign(id, AudioClip(name, (folder / file).string(), seconds));
        }
    }
    return lineBanks_.emplace(std::string(language), std::move(bank)).first->second;
}

const AudioClip* SoundBank::voiceLine(std::string_view language, std::string_view id) {
    const LineBank& bank = lineBank(language);
    auto it = bank.lines.find(id);
    return it == bank.lines.end() ? nullptr : &it->second;
}

size_t SoundBank::voiceBankBytes(std::string_view language) {
    return lineBank(language).bytes;
}

void SoundBank::voiceBankChanged(std::string_view language) {
    // The next request reads the index again. Pointers that voiceLine() gave for this language are
    // no longer good after this.
    if (auto it = lineBanks_.find(language); it != lineBanks_.end()) lineBanks_.erase(it);
}

const AudioClip& SoundBank::languageName(int idioma) {
    static const char* const stems[] = {"english", "spanish", "portuguese"};
    // Turns the 1-based setting into a stem index: 2 gives 1, 3 gives 2, and anything else, such
    // as 0 or 7, falls back to 0, English.
    const int index = idioma == 2 ? 1 : idioma == 3 ? 2 : 0;
    auto it = voices_.find(index);
    if (it != voices_.end()) return it->second;
    const std::string stem = stems[index];
    const std::filesystem::path file = voiceFolder_ / (stem + ".wav");
    AudioClip clip;
    std::error_code ec;
    // The names are a bank of their own (names/index.tsv, encoded files the backend decodes);
    // a folder made before that has one WAV a name.
    if (std::filesystem::is_regular_file(voiceFolder_ / "names" / "index.tsv", ec)) {
        if (const AudioClip* line = voiceLine("names", stem))
            clip = AudioClip("voice_" + stem, line->file(), line->length());
        else
            Log::warning("audio: no spoken name ", stem, " in ", (voiceFolder_ / "names").string(),
                         "; playing a chime");
    } else if (auto bytes = readTextFile(file)) {
        std::string why;
        auto pcm = decodeWav(*bytes, &why);
        // A recording cut off after its header (espeak-ng stopped mid-way) holds no sound; the
        // chime is better than a button that says nothing.
        if (pcm && pcm->samples.empty()) {
            // Dropping the result sends an empty recording down the same warning path as an
            // unreadable one.
            pcm.reset();
            why = "no samples";
        }
        if (pcm) {
            clip = AudioClip("voice_" + stem, pcm->sampleRate, std::move(pcm->samples));
        } else {
            Log::warning("audio: spoken name ", file.string(), " cannot be read (", why,
                         "); playing a chime");
        }
    } else {
        static bool told = false;  // expected without espeak-ng at build time: say it once
        if (!told)
            Log::info("audio: no spoken language names in ", voiceFolder_.string(),
                      "; playing chimes");
        told = true;
    }
    // All the failed paths above meet here with an empty clip. The chime keeps its own "chime_"
    // name, and if the recipes lack it too, clip() returns silence.
    if (!clip) clip = this->clip("chime_" + stem);
    return voices_.emplace(index, clip).first->second;
}

size_t SoundBank::bytes() {
    ensure();
    size_t total = 0;
    // Reading the samples synthesises every effect not played yet, so the first call does real
    // work.
    for (const auto& [name, c] : clips_) total += c.samples().size() * sizeof(int16_t);
    // Chimes standing in for names share their samples with clips_ and were counted above; the
    // name prefix keeps them from being added twice. Names kept as encoded files add 0, since
    // their samples are empty.
    for (const auto& [i, c] : voices_)
        if (c.name().starts_with("voice_")) total += c.samples().size() * sizeof(int16_t);
    return total;
}

}  // namespace engine

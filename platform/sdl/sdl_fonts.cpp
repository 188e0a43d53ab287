// Fonts for text: SIL Andika located by one loader, opened with SDL2_ttf at each pixel size.
#include "platform/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#ifndef MINDORA_FONT_DIR
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <string>

#include "engine/core/log.h"

namespace platform::sdl {

namespace {

// The Debian package that ships a family, for the error line.
[[maybe_unused]] std::string packageOf(std::string_view family) {
    if (family == "Andika") return "fonts-sil-andika";
    return "the package that provides it";
}

[[maybe_unused]] std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// An error line to the log, or to `why` when the caller tells it later.
[[maybe_unused]] void tell(std::string* why, std::string line) {
    if (why) *why = std::move(line);
    else engine::Log::error(line);
}

}  // namespace

#ifdef MINDORA_FONT_DIR
// A build that carries its fonts (there is no fontconfig where it runs): FAMILY-Regular.ttf in
// the font folder.
std::optional<std::filesystem::path> findFontFile(std::string_view family, std::string* why) {
    std::filesystem::path file =
        std::filesystem::path(MINDORA_FONT_DIR) / (std::string(family) + "-Regular.ttf");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    tell(why, "fonts: the font \"" + std::string(family) + "\" is not in " + MINDORA_FONT_DIR +
                  " (text is not drawn without it)");
    return std::nullopt;
}
#else
std::optional<std::filesystem::path> findFontFile(std::string_view family, std::string* why) {
    // fontconfig keeps process-wide tables that two lookups at once would both write: lookups
    // (the one ahead on its thread among them) take turns.
    static std::mutex lookups;
    std::lock_guard lock(lookups);
    // A configuration of our own, freed after the lookup, rather than fontconfig's global one
    // that lives until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        tell(why, "fonts: fontconfig could not start; no text can be drawn");
        return std::nullopt;
    }
    const std::string fam(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<std::filesystem::path> file;
    if (match) {
        FcChar8* got = nullptr;
        FcChar8* path = nullptr;
        // fontconfig always answers with something; only the family asked for will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
            lower(reinterpret_cast<const char*>(got)) == lower(family) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = std::filesystem::path(reinterpret_cast<const char*>(path));
        FcPatternDestroy(match);
    }
    FcConfigDestroy(config);
    if (!file)
        tell(why, "fonts: the font \"" + std::string(family) +
                      "\" is not installed; install the Debian package " + packageOf(family) +
                      " (text is not drawn without it)");
    return file;
}
#endif

namespace {

// FreeType's library is shared by every font: starting SDL2_ttf and opening or closing a face
// take turns, so fonts can be opened ahead on another thread.
std::mutex& faceMutex() {
    static std::mutex m;
    return m;
}

bool startTtf() {
    std::lock_guard lock(faceMutex());
    return TTF_WasInit() > 0 || TTF_Init() == 0;
}

TTF_Font* openFace(const FontFile& file, int pixelSize) {
    if (!file.bytes) return nullptr;
    std::lock_guard lock(faceMutex());
    // The bytes outlive the font: whoever holds the font holds the FontFile too.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes->data(), static_cast<int>(file.bytes->size()));
    return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

void closeFace(TTF_Font* f) {
    std::lock_guard lock(faceMutex());
    TTF_CloseFont(f);
}

// What goes wrong is kept in `error` for the caller to log: the lookup may run on another thread,
// and its line belongs where the text that needs the font is first asked for.
FontFile lookUpAndRead(const std::string& family) {
    FontFile out;
    out.path = findFontFile(family, &out.error);
    if (!out.path) return out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*out.path, ec)) {
        // Read whole, a folder would be a file of absurd length.
        out.error = "fonts: " + out.path->string() + " is not a regular file";
        out.path.reset();
        return out;
    }
    std::ifstream in(*out.path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
            if (!in) bytes.clear();
        }
    }
    if (bytes.empty())
        out.error = "fonts: cannot read " + out.path->string();
    else
        out.bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    return out;
}

// Font files read once per process: every size of a family is opened from the same bytes in
// memory (FreeType otherwise reads the file through many small seeks and reads per size).
// A family looked up ahead also gets a few fonts opened and used once on that thread: a font's
// first text costs its text shaper's set-up, whatever the size; one taken from here is set to
// its size and has that behind it.
class FontFileStore {
  public:
    static FontFileStore& get() {
        static FontFileStore store;
        return store;
    }

    ~FontFileStore() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        for (std::thread& t : threads_) t.join();
        for (auto& [family, fonts] : warmed_)
            for (TTF_Font* f : fonts) closeFace(f);
    }

    void lookUpAhead(std::string_view family) {
        std::lock_guard lock(mutex_);
        if (files_.find(family) != files_.end()) return;
        auto promise = std::make_shared<std::promise<FontFile>>();
        files_.emplace(std::string(family), promise->get_future().share());
        try {
            threads_.emplace_back([this, promise, name = std::string(family)] {
                const FontFile file = lookUpAndRead(name);
                promise->set_value(file);
                warmUp(name, file);
            });
        } catch (const std::system_error&) {
            files_.erase(files_.find(family));  // no thread: looked up when first asked for
        }
    }

    FontFile file(std::string_view family) {
        std::shared_future<FontFile> file;
        {
            std::lock_guard lock(mutex_);
            auto it = files_.find(family);
            if (it == files_.end()) {
                std::promise<FontFile> now;
                now.set_value(lookUpAndRead(std::string(family)));
                it = files_.emplace(std::string(family), now.get_future().share()).first;
            }
            file = it->second;
        }
        FontFile out = file.get();
        if (!out.error.empty()) {
            std::lock_guard lock(mutex_);
            if (told_.insert(std::string(family)).second) engine::Log::error(out.error);
        }
        return out;
    }

    size_t warmedCount(std::string_view family) {
        std::lock_guard lock(mutex_);
        auto it = warmed_.find(family);
        return it == warmed_.end() ? 0 : it->second.size();
    }

    // A font of the family made ahead, or nullptr when none is ready (never waits).
    TTF_Font* takeWarmed(std::string_view family) {
        std::lock_guard lock(mutex_);
        auto it = warmed_.find(family);
        if (it == warmed_.end() || it->second.empty()) return nullptr;
        TTF_Font* f = it->second.back();
        it->second.pop_back();
        return f;
    }

  private:
    // The lock fonts are closed under outlives the store, which closes some at exit.
    FontFileStore() { faceMutex(); }

    void warmUp(const std::string& family, const FontFile& file) {
        if (!file.bytes || !startTtf()) return;
        for (int i = 0; i < kFontsWarmedAhead; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
            }
            TTF_Font* f = openFace(file, 12);
            if (!f) return;
            int w = 0, h = 0;
            TTF_SizeUTF8(f, "Aa", &w, &h);
            std::lock_guard lock(mutex_);
            warmed_[family].push_back(f);
        }
    }

    std::mutex mutex_;
    std::map<std::string, std::shared_future<FontFile>, std::less<>> files_;
    std::map<std::string, std::vector<TTF_Font*>, std::less<>> warmed_;
    std::vector<std::thread> threads_;
    std::set<std::string, std::less<>> told_;  // families whose error line was logged
    bool stop_ = false;
};

}  // namespace

void lookUpFontAhead(std::string_view family) {
#ifndef __EMSCRIPTEN__
    FontFileStore::get().lookUpAhead(family);
#else
    (void)family;  // no threads there: the family is looked up when first asked for
#endif
}

FontFile fontFile(std::string_view family) {
    return FontFileStore::get().file(family);
}

size_t fontsWarmedAhead(std::string_view family) {
    return FontFileStore::get().warmedCount(family);
}

SdlFonts::SdlFonts() {
    ttfReady_ = startTtf();
    if (!ttfReady_) engine::Log::error("fonts: SDL2_ttf could not start: ", TTF_GetError());
}

SdlFonts::~SdlFonts() {
    for (auto& [key, f] : open_)
        if (f) closeFace(f);
    // TTF_Quit is left to process exit: other SdlFonts may still be open.
}

TTF_Font* SdlFonts::font(std::string_view family, int pixelSize) {
    if (!ttfReady_ || pixelSize < 1) return nullptr;
    const auto key = std::make_pair(std::string(family), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    auto file = files_.find(family);
    if (file == files_.end()) file = files_.emplace(std::string(family), fontFile(family)).first;
    TTF_Font* f = nullptr;
    if (const FontFile& ff = file->second; ff.bytes) {
        // A font made ahead set to this size draws as one opened at it.
        f = FontFileStore::get().takeWarmed(family);
        if (f && TTF_SetFontSize(f, pixelSize) != 0) {
            closeFace(f);
            f = nullptr;
        }
        if (!f) f = openFace(ff, pixelSize);
        if (!f) engine::Log::error("fonts: cannot open ", ff.path->string(), ": ", TTF_GetError());
    }
    open_[key] = f;
    return f;
}

engine::Vec2 SdlFonts::measure(std::string_view utf8, std::string_view family, float size) {
    const int px = static_cast<int>(std::lround(size));
    TTF_Font* f = font(family, px);
    if (!f) return fallback_.measure(utf8, family, size);
    // Layout asks for the same texts again (a fitted label's size, then its lines); shaping
    // is the cost of a measure, so a measured text is remembered.
    std::string key = textKey(family, px, utf8);
    auto it = measured_.find(key);
    if (it == measured_.end()) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, key.c_str() + (key.size() - utf8.size()), &w, &h) != 0)
            return fallback_.measure(utf8, family, size);
        if (measured_.size() >= kMeasuredKept) measured_.clear();
        it = measured_.emplace(std::move(key), Measured{w, TTF_FontHeight(f)}).first;
    }
    // Measured at the rounded size; scale back so sizes stay proportional to `size`.
    const float k = px > 0 ? size / static_cast<float>(px) : 1;
    return {static_cast<float>(it->second.width) * k, static_cast<float>(it->second.height) * k};
}

float SdlFonts::lineHeight(std::string_view family, float size) {
    const int px = static_cast<int>(std::lround(size));
    TTF_Font* f = font(family, px);
    if (!f) return fallback_.lineHeight(family, size);
    const float k = px > 0 ? size / static_cast<float>(px) : 1;
    return static_cast<float>(std::max(TTF_FontLineSkip(f), TTF_FontHeight(f))) * k;
}

}  // namespace platform::sdl

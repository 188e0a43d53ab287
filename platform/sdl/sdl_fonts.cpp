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

}  // namespace

#ifdef MINDORA_FONT_DIR
// A build that carries its fonts (there is no fontconfig where it runs): FAMILY-Regular.ttf in
// the font folder.
std::optional<std::filesystem::path> findFontFile(std::string_view family) {
    std::filesystem::path file =
        std::filesystem::path(MINDORA_FONT_DIR) / (std::string(family) + "-Regular.ttf");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    engine::Log::error("fonts: the font \"", family, "\" is not in ", MINDORA_FONT_DIR,
                       " (text is not drawn without it)");
    return std::nullopt;
}
#else
std::optional<std::filesystem::path> findFontFile(std::string_view family) {
    // A configuration of our own, freed after the lookup, rather than fontconfig's global one
    // that lives until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        engine::Log::error("fonts: fontconfig could not start; no text can be drawn");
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
        engine::Log::error("fonts: the font \"", family, "\" is not installed; install the ",
                           "Debian package ", packageOf(family), " (text is not drawn without it)");
    return file;
}
#endif

namespace {

// Font files read once per process: every size of a family is opened from the same bytes in
// memory (FreeType otherwise reads the file through many small seeks and reads per size).
struct FontFileStore {
    std::mutex mutex;
    std::map<std::string, std::shared_future<FontFile>, std::less<>> files;

    static FontFileStore& get() {
        static FontFileStore store;
        return store;
    }
};

FontFile lookUpAndRead(const std::string& family) {
    FontFile out;
    out.path = findFontFile(family);
    if (!out.path) return out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*out.path, ec)) {
        // Read whole, a folder would be a file of absurd length.
        engine::Log::error("fonts: ", out.path->string(), " is not a regular file");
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
        engine::Log::error("fonts: cannot read ", out.path->string());
    else
        out.bytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    return out;
}

}  // namespace

void lookUpFontAhead(std::string_view family) {
#ifndef __EMSCRIPTEN__
    FontFileStore& store = FontFileStore::get();
    std::lock_guard lock(store.mutex);
    if (store.files.find(family) != store.files.end()) return;
    store.files.emplace(std::string(family),
                        std::async(std::launch::async, lookUpAndRead, std::string(family)).share());
#else
    (void)family;  // no threads there: the family is looked up when first asked for
#endif
}

FontFile fontFile(std::string_view family) {
    FontFileStore& store = FontFileStore::get();
    std::shared_future<FontFile> file;
    {
        std::lock_guard lock(store.mutex);
        auto it = store.files.find(family);
        if (it == store.files.end()) {
            std::promise<FontFile> now;
            now.set_value(lookUpAndRead(std::string(family)));
            it = store.files.emplace(std::string(family), now.get_future().share()).first;
        }
        file = it->second;
    }
    return file.get();
}

SdlFonts::SdlFonts() {
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_) engine::Log::error("fonts: SDL2_ttf could not start: ", TTF_GetError());
}

SdlFonts::~SdlFonts() {
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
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
        // The bytes outlive the font: files_ holds them as long as this object.
        SDL_RWops* rw = SDL_RWFromConstMem(ff.bytes->data(), static_cast<int>(ff.bytes->size()));
        f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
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
    std::string key(family);
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += utf8;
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

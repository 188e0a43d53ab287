// Fonts for text: SIL Andika located by one loader, opened with SDL2_ttf at each pixel size.
#include "platform/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#ifndef MINDORA_FONT_DIR
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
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
    if (file == files_.end())
        file = files_.emplace(std::string(family), findFontFile(family)).first;
    TTF_Font* f = nullptr;
    std::error_code ec;
    if (file->second && !std::filesystem::is_regular_file(*file->second, ec)) {
        // SDL would read a folder as a file of absurd length.
        engine::Log::error("fonts: ", file->second->string(), " is not a regular file");
        file->second.reset();
    }
    if (file->second) {
        f = TTF_OpenFont(file->second->string().c_str(), pixelSize);
        if (!f)
            engine::Log::error("fonts: cannot open ", file->second->string(), ": ", TTF_GetError());
    }
    open_[key] = f;
    return f;
}

engine::Vec2 SdlFonts::measure(std::string_view utf8, std::string_view family, float size) {
    const int px = static_cast<int>(std::lround(size));
    TTF_Font* f = font(family, px);
    if (!f) return fallback_.measure(utf8, family, size);
    int w = 0, h = 0;
    const std::string s(utf8);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return fallback_.measure(utf8, family, size);
    // Measured at the rounded size; scale back so sizes stay proportional to `size`.
    const float k = px > 0 ? size / static_cast<float>(px) : 1;
    return {static_cast<float>(w) * k, static_cast<float>(TTF_FontHeight(f)) * k};
}

float SdlFonts::lineHeight(std::string_view family, float size) {
    const int px = static_cast<int>(std::lround(size));
    TTF_Font* f = font(family, px);
    if (!f) return fallback_.lineHeight(family, size);
    const float k = px > 0 ? size / static_cast<float>(px) : 1;
    return static_cast<float>(std::max(TTF_FontLineSkip(f), TTF_FontHeight(f))) * k;
}

}  // namespace platform::sdl

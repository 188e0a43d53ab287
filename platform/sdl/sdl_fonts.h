// Fonts for text: SIL Andika located by one loader, opened with SDL2_ttf at each pixel size.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// The one place that knows where font files are: fontconfig on Linux; an Android build puts
// its bundled file here. nullopt (after one clear error line, or with that line in `why`)
// when the family is missing.
std::optional<std::filesystem::path> findFontFile(std::string_view family,
                                                  std::string* why = nullptr);

// A family's file and its bytes, read once per process; no bytes when it is missing or
// unreadable (fontFile() then logs `error` once).
struct FontFile {
    std::optional<std::filesystem::path> path;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    std::string error;
};
FontFile fontFile(std::string_view family);

// Starts looking up and reading a family's file on a thread of its own, so the first text
// does not wait for the lookup; fontFile() then takes the result. That thread then opens
// kFontsWarmedAhead fonts of the family and shapes a text with each (a font's first text costs
// its shaper's set-up at any size); SdlFonts takes those first and sets them to the size asked.
void lookUpFontAhead(std::string_view family);
// As many as the menu's first frame opens sizes.
inline constexpr int kFontsWarmedAhead = 12;
// How many of those are made and not yet taken.
size_t fontsWarmedAhead(std::string_view family);

// One text at one family and pixel size, as a key of the caches that remember texts: the text
// comes last, so key.c_str() + key.size() - text.size() is the text ending in its NUL.
inline std::string textKey(std::string_view family, int pixelSize, std::string_view text) {
    std::string key(family);
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    return key;
}

// Open fonts by family and pixel size, and text measuring that matches what they draw.
// Text that cannot be measured with a real font (no font file) falls back to the
// approximate measurer, so layout still works.
class SdlFonts final : public engine::TextMeasurer {
  public:
    SdlFonts();
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // nullptr when the family has no font file.
    TTF_Font* font(std::string_view family, int pixelSize);

    engine::Vec2 measure(std::string_view utf8, std::string_view font, float size) override;
    float lineHeight(std::string_view font, float size) override;

  private:
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    struct Measured {
        int width = 0, height = 0;
    };
    static constexpr size_t kMeasuredKept = 4096;

    std::map<std::string, FontFile, std::less<>> files_;
    std::unordered_map<std::string, Measured> measured_;
    engine::ApproximateTextMeasurer fallback_;
    bool ttfReady_ = false;
};

}  // namespace platform::sdl

// SDL2_image decoding into engine images.
#include "platform/sdl/sdl_images.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace platform::sdl {

namespace {

std::optional<engine::Image> toImage(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    engine::Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            img.data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

bool regularFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return true;
    // SDL would read a folder as a file of absurd length and try to allocate all of it.
    engine::Log::warning("images: ", file.string(), " is not a regular file");
    return false;
}

bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A plain decimal number ([+-]digits[.digits][e[+-]digits]) at the start of `s`, which it
// leaves after the number; false when there is none.
bool plainNumber(std::string_view& s, double& out) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    if (i == digits || (i == digits + 1 && s[digits] == '.')) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t expDigits = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j > expDigits) i = j;
    }
    // The reader keeps 63 characters of a number: a longer one it reads as another.
    if (i > 32) return false;
    out = std::strtod(std::string(s.substr(0, i)).c_str(), nullptr);
    s.remove_prefix(i);
    return true;
}

// The picture size an SVG gives SDL_image's reader (nanosvg), worked out the way that reader
// reads its text: the text ends at its first NUL; every '<' opens a tag that runs to the next
// '>'; tags that start with '/', '?' or '!' (end tags, the XML declaration, comments, a DOCTYPE)
// set nothing; the tag name runs to the first white space, and every element named exactly
// "svg", wherever it is, sets width, height and viewBox again, its last attribute of a name
// winning. That reader leaks its whole parse when the picture comes out without a positive
// size, and frees nothing we could reach; so only a size stated in plain numbers (px at most)
// that is sure to come out positive lets a file through. (Where it is unsure how the reader
// takes a value, the file is refused: art as we draw it is plain.)
class SvgSize {
  public:
    explicit SvgSize(std::string_view text) {
        text = text.substr(0, text.find('\0'));
        size_t at = 0;
        while ((at = text.find('<', at)) != std::string_view::npos) {
            const size_t end = text.find('>', at + 1);
            // A tag never closed is never read.
            if (end == std::string_view::npos) break;
            element(text.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }

    bool positive() const {
        if (!clean_) return false;
        auto usable = [](double v) { return v >= 1e-3 && v < 1e6; };
        if (viewBox_) return usable(viewW_) && usable(viewH_) && width_ >= 0 && height_ >= 0;
        return usable(width_) && usable(height_);
    }

  private:
    // The reader drops the attributes of a tag past its limit (about 127); a start tag with
    // more than these is refused rather than second-guessed. Ours have four.
    static constexpr int kMaxAttributes = 64;

    void element(std::string_view tag) {
        size_t i = 0;
        while (i < tag.size() && space(tag[i])) ++i;
        if (i < tag.size() && tag[i] == '/') return;  // an end tag has no attributes
        if (i < tag.size() && (tag[i] == '?' || tag[i] == '!')) return;
        const size_t name = i;
        while (i < tag.size() && !space(tag[i])) ++i;
        if (tag.substr(name, i - name) != "svg") return;
        int count = 0;
        while (i < tag.size()) {
            while (i < tag.size() && space(tag[i])) ++i;
            if (i >= tag.size() || tag[i] == '/') break;
            const size_t n0 = i;
            while (i < tag.size() && !space(tag[i]) && tag[i] != '=') ++i;
            const std::string_view attr = tag.substr(n0, i - n0);
            if (i < tag.size()) ++i;
            while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
            if (i >= tag.size()) break;
            const char quote = tag[i++];
            const size_t v0 = i;
            while (i < tag.size() && tag[i] != quote) ++i;
            const std::string_view value = tag.substr(v0, i - v0);
            if (i < tag.size()) ++i;
            if (++count > kMaxAttributes) {
                clean_ = false;
                return;
            }
            set(attr, value);
        }
    }

    void set(std::string_view attr, std::string_view value) {
        // The reader skips nothing before a number: " 10" is no number to it.
        if (attr == "width" || attr == "height") {
            double v = 0;
            trimTrailingSpace(value);
            if (!plainNumber(value, v) || !(value.empty() || value == "px") || v < 0) clean_ = false;
            (attr == "width" ? width_ : height_) = v;
        } else if (attr == "viewBox") {
            double v[4] = {};
            for (int k = 0; k < 4; ++k) {
                if (k > 0)
                    while (!value.empty() && (space(value.front()) || value.front() == ','))
                        value.remove_prefix(1);
                if (!plainNumber(value, v[k])) clean_ = false;
            }
            trimTrailingSpace(value);
            if (!value.empty()) clean_ = false;
            viewBox_ = true;
            viewW_ = v[2];
            viewH_ = v[3];
        }
    }

    static void trimTrailingSpace(std::string_view& v) {
        while (!v.empty() && space(v.back())) v.remove_suffix(1);
    }

    bool clean_ = true;
    bool viewBox_ = false;
    double viewW_ = 0, viewH_ = 0, width_ = 0, height_ = 0;
};

bool svgHasSize(std::string_view text) {
    return SvgSize(text).positive();
}

// Pictures are small; a file or an image past these is damaged, not art.
constexpr size_t kMaxPictureFileBytes = 64u << 20;
constexpr png_uint_32 kMaxPictureSide = 4096;

// PNG bytes to RGBA, with libpng's own checks: a chunk torn or failing its CRC, data that runs
// out, or a size past the bound ends the read with the reason in `why`. (SDL_image's PNG reader
// ignores a short read and lets libpng read stale bytes past the end, forever for some torn
// files.)
std::optional<engine::Image> readPng(std::string_view bytes, std::string& why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        why = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxPictureSide ||
        png.height > kMaxPictureSide) {
        why = "a size of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
              " pixels";
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    engine::Image img(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, img.data(), 0, nullptr)) {
        why = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return img;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG);
    // SDL works out the processor's features on first use, writing them bit by bit into one
    // shared word; a blit set up meanwhile on another thread can see half of them and pick a
    // plainer blitter, whose blends round differently. Asked here, before any worker rasterises.
    [[maybe_unused]] const SDL_bool simd = SDL_HasSSE2();
}
SdlImageCodec::~SdlImageCodec() = default;  // IMG_Quit would break other users of SDL2_image

// Failures below return nothing without a line of their own: the texture library logs one line
// for the file as it shows the placeholder.
std::optional<engine::Image> SdlImageCodec::loadImage(const std::filesystem::path& file) {
    if (!regularFile(file)) return std::nullopt;
    std::string why;
    const std::optional<std::string> bytes = engine::readTextFile(file, &why);
    if (!bytes || bytes->size() > kMaxPictureFileBytes) return std::nullopt;
    return readPng(*bytes, why);
}

std::optional<engine::Image> SdlImageCodec::loadSvg(const std::filesystem::path& file, int width,
                                                    int height) {
    if (!regularFile(file)) return std::nullopt;
    const std::optional<std::string> text = engine::readTextFile(file);
    if (!text) return std::nullopt;
    return decodeSvg(*text, width, height);
}

std::string SdlImageCodec::version() const {
    const SDL_version* image = IMG_Linked_Version();
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    return "SDL_image " + std::to_string(image->major) + "." + std::to_string(image->minor) + "." +
           std::to_string(image->patch) + ", SDL " + std::to_string(sdl.major) + "." +
           std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
}

std::optional<engine::Image> decodeSvg(std::string_view text, int width, int height) {
    if (width < 1 || height < 1 || width > static_cast<int>(kMaxPictureSide) ||
        height > static_cast<int>(kMaxPictureSide) || text.size() > kMaxPictureFileBytes ||
        !svgHasSize(text))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return std::nullopt;
    // Decoded as SVG whatever the bytes look like (IMG_Load would sniff the type). Rasterising at
    // the final size keeps edges crisp; scaling a small raster up would not.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return toImage(s);
}

std::optional<engine::Image> decodePng(std::string_view bytes) {
    if (bytes.size() > kMaxPictureFileBytes) return std::nullopt;
    std::string why;
    return readPng(bytes, why);
}

void installImageCodec() {
    engine::TextureLibrary::global().setCodec(std::make_shared<SdlImageCodec>());
}

}  // namespace platform::sdl

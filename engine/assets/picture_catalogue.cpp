// Parsing of the picture catalogue.
#include "engine/assets/picture_catalogue.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <set>

namespace engine {

// Generated at build time from assets/pictures/catalogue.tsv.
extern const char* const kPictureCatalogueText;

namespace {

// Empty fields are kept, so columns hold their positions: "a", tab, tab, "b" gives three fields,
// the middle one empty. The fields are views into the line and own nothing.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

template <class F>
void forEachLine(std::string_view text, F&& f) {
    int lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++lineNo;
        // Accepts files with Windows line endings, whose stray carriage return would otherwise
        // stick to the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        f(line, lineNo);
    }
}

// The whole field must be a number: trailing characters fail, and so does a 0x prefix in base 16.
// "1f408" gives 128008. After a false return `out` may still have been written.
bool toInt(std::string_view s, int base, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    // Within int, so sums of two stay exact and every value fits the rectangle's fields.
    return ec == std::errc() && p == s.data() + s.size() &&
           out >= std::numeric_limits<int>::min() && out <= std::numeric_limits<int>::max();
}

void note(std::vector<std::string>* errors, int lineNo, const std::string& what) {
    if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + what);
}

}  // namespace

// Parsed once, on first use, without an error list, so bad lines are dropped silently here.
const std::vector<PictureEntry>& pictureCatalogue() {
    static const std::vector<PictureEntry> entries = parsePictureCatalogue(kPictureCatalogueText);
    return entries;
}

// The view points into the static catalogue, so it outlives the call.
std::string_view lookAlikeGroup(std::string_view name) {
    for (const PictureEntry& e : pictureCatalogue())
        if (e.name == name) return e.lookAlike;
    return {};
}

std::vector<PictureEntry> parsePictureCatalogue(std::string_view text,
                                                std::vector<std::string>* errors) {
    std::vector<PictureEntry> out;
    std::set<std::string, std::less<>> seen;
    forEachLine(text, [&](std::string_view line, int lineNo) {
        const auto f = splitTabs(line);
        long long cp = 0;
        if (f.size() < 3 || f[0].empty() || f[1].empty() || !toInt(f[2], 16, cp) || cp <= 0) {
            note(errors, lineNo, "expected name, category and a hex codepoint");
            return;
        }
        // The name is claimed before the flags are read, so a line later dropped for an unknown
        // flag still blocks a second line of that name.
        if (!seen.emplace(f[0]).second) {
            note(errors, lineNo, "repeated picture name \"" + std::string(f[0]) + "\"");
            return;
        }
        bool round = false;
        std::string like;
        for (size_t i = 3; i < f.size(); ++i) {
            // Empty columns are allowed, such as those left by trailing tabs.
            if (f[i].empty()) continue;
            if (f[i] == "round") {
                round = true;
            } else if (f[i].substr(0, 5) == "like:" && f[i].size() > 5) {
                // A bare "like:" does not get here and counts as an unknown flag. If several
                // groups are given, the last one stays.
                like = std::string(f[i].substr(5));
            } else {
                note(errors, lineNo, "unknown flag \"" + std::string(f[i]) + "\"");
                return;
            }
        }
        out.push_back(
            {std::string(f[0]), std::string(f[1]), static_cast<uint32_t>(cp), round, like});
    });
    return out;
}

std::string pictureFileName(const PictureEntry& entry) {
    // Room for "u", at most eight hex digits, ".png" and the terminator, 14 characters in all.
    char name[24];
    std::snprintf(name, sizeof name, "u%x.png", entry.codepoint);
    return name;
}

}  // namespace engine

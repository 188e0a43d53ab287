// The JSON writer and the UTF conversions.
#include "games/word_search/utilities.h"

#include <charconv>
#include <cmath>

namespace WordSearch {

// Builds JSON values, writes them as compact text and converts between UTF-8 and UTF-16.
// BoardToJson lays a board out as nested maps and lists; ConvertToJsonString hands an empty string
// to write, which calls itself for list items and map values and appends to that one string as it
// descends. UTF-16 words become UTF-8 when they are wrapped in a JsonValue, so the writer deals in
// bytes and copies those from 0x80 up unchanged. This constructor goes through set, so a key
// repeated in the list keeps its first place and takes its last value.
JsonMap::JsonMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.first, e.second);
}

// The scan runs on each call, so n distinct keys cost n(n-1)/2 comparisons: 10 for the five keys
// of a board. That suits small maps, not large ones.
void JsonMap::set(std::string key, JsonValue value) {
    for (Entry& e : entries_)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The result points into entries_, so a later set that appends can reallocate the vector and leave
// it dangling. nullptr means the key is absent; a key stored with an empty value still gives a
// pointer.
const JsonValue* JsonMap::find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

JsonValue::JsonValue(std::u16string_view s) : data_(Utilities::ToUtf8(s)) {}

namespace {

void appendString(std::string& out, std::string_view text, const char* quote) {
    out += quote;
    // The unsigned type matters: as signed char, bytes from 0x80 up would be negative, pass the
    // test for control characters and break every non-ASCII letter.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            // A raw control character (a stray \r from a word file) would make the whole file
            // unreadable, so it is escaped as well.
            static const char* hex = "0123456789abcdef";
            // Two digits are enough below 0x20. A carriage return, 0x0D, takes hex[0] and hex[13],
            // giving the digits 0 and d.
            out += "\\u00";
            out += hex[ch >> 4];
            out += hex[ch & 0xF];
        } else {
            out += static_cast<char>(ch);
        }
    }
    out += quote;
}

template <class F>
void appendFloat(std::string& out, F value, int precision) {
    // JSON has no NaN or infinity; writing them would make the file unreadable.
    if (!std::isfinite(value)) {
        // A reader cannot tell this from a real zero.
        out += '0';
        return;
    }
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer has room to spare.
    char buf[64];
    const auto res = precision > 0 ? std::to_chars(buf, buf + sizeof buf, value,
                                                   std::chars_format::general, precision)
                                   : std::to_chars(buf, buf + sizeof buf, value);
    // to_chars adds no terminator, so the end comes from res.ptr. It also ignores the locale,
    // which keeps the decimal separator a point as JSON requires.
    out.append(buf, res.ptr);
}

// Each branch is compiled only for its own type, and the last else must be the map because it
// calls entries(). A new alternative in JsonValue::Data needs a branch before it.
void write(std::string& out, const JsonValue& value, const char* quote) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, int64_t>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<T, float>) {
                // Seven significant digits hide the noise of binary fractions: 0.1f comes out as
                // 0.1. Some floats need nine digits to read back exactly.
                appendFloat(out, v, 7);
            } else if constexpr (std::is_same_v<T, double>) {
                appendFloat(out, v, 0);  // shortest text that reads back as the same double
            } else if constexpr (std::is_same_v<T, std::string>) {
                appendString(out, v, quote);
            } else if constexpr (std::is_same_v<T, JsonList>) {
                out += '[';
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ',';
                    write(out, v[i], quote);
                }
                out += ']';
            } else {
                out += '{';
                bool first = true;
                for (const auto& [key, item] : v.entries()) {
                    if (!first) out += ',';
                    first = false;
                    appendString(out, key, quote);
                    out += ':';
                    write(out, item, quote);
                }
                out += '}';
            }
        },
        value.data());
}

// The lead byte holds the top bits and each further byte six more. U+00F1 gives 0xC0 | 3 and 0x80
// | 0x31, so C3 B1. Surrogates must be replaced before the call, as ToUtf8 does.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Utilities::ConvertToJsonString(const JsonValue& data, bool addQuoteEscapes) {
    std::string out;
    write(out, data, addQuoteEscapes ? "\\\"" : "\"");
    return out;
}

std::string Utilities::ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // The length test comes before text[i + 1] is read, so a high surrogate at the very end
        // falls through to the replacement.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i skips the
            // low half, which would otherwise be replaced as unpaired.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::u16string Utilities::ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead announces. -1 marks bytes that cannot start a
        // character: 0x80 to 0xBF and 0xF8 to 0xFF.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // Checked before any continuation byte is read, so a sequence cut off by the end of the
        // text is not read past it.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. Testing extra <= 0 first avoids a shift by -1.
        char32_t cp = lead & (extra <= 0 ? 0x7F : 0x3F >> extra);
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char cont = static_cast<unsigned char>(text[i + k]);
            valid = (cont & 0xC0) == 0x80;
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // valid has to come first, since extra may be -1 and would index before kMin. C0 80
        // decodes to 0, below kMin[1], and is rejected.
        if (valid && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out += u'\uFFFD';
            // Only one byte is skipped, so good text after a bad lead survives: E2 41 gives U+FFFD
            // and then A.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Keys are saved in the order written here, because JsonMap keeps insertion order. A placement
// starting at row 3, column 12 stores the single string 3-12.
JsonMap Utilities::BoardToJson(const Board& b) {
    JsonList words, rows, placements;
    for (const Word& w : b.usedWords) words.emplace_back(w);
    for (const auto& row : b.boardCharacters) {
        JsonList letters;
        for (Letter l : row) letters.emplace_back(l);
        rows.emplace_back(std::move(letters));
    }
    for (const WordPlacement& p : b.wordPlacements)
        placements.emplace_back(JsonMap{
            {"word", p.word},
            {"startingPosition",
             std::to_string(p.startingPosition.row) + "-" + std::to_string(p.startingPosition.col)},
            {"verticalDirection", p.verticalDirection},
            {"horizontalDirection", p.horizontalDirection}});
    return JsonMap{{"rowSize", b.rowSize},
                   {"columnSize", b.columnSize},
                   {"usedWords", words},
                   {"boardCharacters", rows},
                   {"wordPlacements", placements}};
}

}  // namespace WordSearch

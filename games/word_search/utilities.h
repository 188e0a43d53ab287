// Word-search helpers: the JSON writer behind the save file, and UTF-8/UTF-16 conversion.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "games/word_search/board.h"

namespace WordSearch {

class JsonValue;
using JsonList = std::vector<JsonValue>;

// A string-keyed map that keeps its keys in insertion order, as the save file lists them.
class JsonMap {
  public:
    using Entry = std::pair<std::string, JsonValue>;

    JsonMap() = default;
    JsonMap(std::initializer_list<Entry> entries);

    // Adds the key at the end, or replaces its value where it already is.
    void set(std::string key, JsonValue value);
    const JsonValue* find(std::string_view key) const;
    const std::vector<Entry>& entries() const { return entries_; }
    // Defined below JsonValue: the vector's members need the complete entry type.
    bool empty() const;
    size_t size() const;

  private:
    std::vector<Entry> entries_;
};

// One value the writer accepts: nothing, a boolean, an integer, a float, a string, a list, a map.
class JsonValue {
  public:
    using Data =
        std::variant<std::monostate, bool, int64_t, float, double, std::string, JsonList, JsonMap>;

    JsonValue() = default;
    JsonValue(bool b) : data_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonValue(T n) : data_(static_cast<int64_t>(n)) {}
    JsonValue(float f) : data_(f) {}
    JsonValue(double d) : data_(d) {}
    JsonValue(const char* s) : data_(std::string(s)) {}
    JsonValue(std::string s) : data_(std::move(s)) {}
    JsonValue(std::string_view s) : data_(std::string(s)) {}
    // UTF-16 text (the board's words) is written as UTF-8.
    JsonValue(std::u16string_view s);
    JsonValue(const std::u16string& s) : JsonValue(std::u16string_view(s)) {}
    JsonValue(const char16_t* s) : JsonValue(std::u16string_view(s)) {}
    // Any other pointer would silently become a boolean.
    template <class T>
    JsonValue(const T*) = delete;
    JsonValue(JsonList list) : data_(std::move(list)) {}
    JsonValue(JsonMap map) : data_(std::move(map)) {}

    const Data& data() const { return data_; }

  private:
    Data data_;
};

inline bool JsonMap::empty() const { return entries_.empty(); }
inline size_t JsonMap::size() const { return entries_.size(); }

class Utilities {
  public:
    // Compact JSON text of `data`. With addQuoteEscapes every quote the writer adds (around keys
    // and strings) becomes \" so the result can sit inside a JSON string.
    static std::string ConvertToJsonString(const JsonValue& data, bool addQuoteEscapes);

    // The board in the save file's shape: rowSize, columnSize, usedWords, boardCharacters
    // (rows of letters) and wordPlacements (startingPosition as "row-col").
    static JsonMap BoardToJson(const Board& board);

    // Unpaired surrogates and invalid bytes become U+FFFD.
    static std::string ToUtf8(std::u16string_view text);
    static std::u16string ToUtf16(std::string_view text);
};

}  // namespace WordSearch

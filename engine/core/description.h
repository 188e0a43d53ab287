// Structured key-value description of a component's state, for the headless dump.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The add() overloads reduce many argument types to the five alternatives of Value, so a reader of
// fields() has only those to handle. Keys are not checked for duplicates: adding one twice leaves
// two entries.
class Description {
  public:
    using Value = std::variant<bool, long long, double, std::string, std::vector<double>>;

    void add(std::string key, bool v) { fields_.emplace_back(std::move(key), v); }
    void add(std::string key, int v) {
        fields_.emplace_back(std::move(key), static_cast<long long>(v));
    }
    void add(std::string key, long long v) { fields_.emplace_back(std::move(key), v); }
    // Widening is exact but exposes the float's rounding: 0.1f is stored as about 0.100000001.
    void add(std::string key, float v) {
        fields_.emplace_back(std::move(key), static_cast<double>(v));
    }
    void add(std::string key, double v) { fields_.emplace_back(std::move(key), v); }
    // Needed for string literals: without this overload a const char* would convert to bool in
    // preference to std::string, and the text would be stored as true.
    void add(std::string key, const char* v) {
        fields_.emplace_back(std::move(key), std::string(v));
    }
    void add(std::string key, std::string v) { fields_.emplace_back(std::move(key), std::move(v)); }
    // Vectors and colours become plain number lists, told apart only by their length: 2, 3 or 4.
    void add(std::string key, Vec2 v) {
        fields_.emplace_back(std::move(key), std::vector<double>{v.x, v.y});
    }
    void add(std::string key, Vec3 v) {
        fields_.emplace_back(std::move(key), std::vector<double>{v.x, v.y, v.z});
    }
    void add(std::string key, Color c) {
        fields_.emplace_back(std::move(key), std::vector<double>{c.r, c.g, c.b, c.a});
    }
    void add(std::string key, std::vector<double> v) {
        fields_.emplace_back(std::move(key), std::move(v));
    }

    // Refers to the live list, so a later add() may reallocate it and invalidate iterators and
    // element references.
    const std::vector<std::pair<std::string, Value>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

  private:
    // A vector of pairs, not a map, so that fields come out in the order they were added.
    std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace engine

// Named messages: handlers registered by name on a component, called by sendMessage().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;

// The argument of a message: none, or one bool, int, float or string.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

// A handler table that survives copying: handlers take the receiving component as a parameter
// instead of capturing `this`, so a cloned component answers with itself, not its original.
class MessageTable {
  public:
    using Handler = std::function<bool(Component& self, const MessageArg& arg)>;

    MessageTable() = default;
    MessageTable(const MessageTable& o)
        : entries_(o.entries_ ? std::make_unique<std::vector<Entry>>(*o.entries_) : nullptr) {}
    MessageTable& operator=(const MessageTable& o) {
        if (this != &o)
            entries_ = o.entries_ ? std::make_unique<std::vector<Entry>>(*o.entries_) : nullptr;
        return *this;
    }

    void add(std::string name, Handler h) {
        if (!entries_) entries_ = std::make_unique<std::vector<Entry>>();
        entries_->push_back({std::move(name), std::move(h)});
    }
    // Calls every handler of that name; returns how many accepted the argument.
    int dispatch(Component& self, const std::string& name, const MessageArg& arg) const;
    bool has(const std::string& name) const;

  private:
    struct Entry {
        std::string name;
        Handler handler;
    };
    // Most components answer no message: an empty table is one null pointer.
    std::unique_ptr<std::vector<Entry>> entries_;
};

namespace detail {
template <class T>
bool argAs(const MessageArg& arg, T& out) {
    if (const T* v = std::get_if<T>(&arg)) {
        out = *v;
        return true;
    }
    // Numbers convert between int and float the way a scene editor would pass them.
    if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&arg)) {
            out = static_cast<float>(*i);
            return true;
        }
    }
    if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::get_if<float>(&arg)) {
            out = static_cast<int>(*f);
            return true;
        }
    }
    return false;
}
}  // namespace detail

}  // namespace engine

// Key presses from the platform, one frame each.
#include "engine/input/key_input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::optional<Key> keyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "escape" || lower == "back") return Key::Back;
    return std::nullopt;
}

const char* toString(Key key) {
    switch (key) {
        case Key::Back:
            return "escape";
    }
    return "?";
}

bool KeyInput::pressed(Key key) const {
    return std::find(down_.begin(), down_.end(), key) != down_.end();
}

void KeyInput::advance() {
    down_.clear();
    // One press of each key per frame; a repeat waits for the next frame.
    std::vector<Key> later;
    for (Key k : pending_) (pressed(k) ? later : down_).push_back(k);
    pending_ = std::move(later);
}

}  // namespace engine

// Message dispatch by name.
#include "engine/core/message.h"

namespace engine {

// Walks the whole list, null until something is added, so handlers sharing a name run in the order
// added and only those returning true are counted.
int MessageTable::dispatch(Component& self, const std::string& name, const MessageArg& arg) const {
    int handled = 0;
    if (!entries_) return 0;
    for (const auto& e : *entries_)
        if (e.name == name && e.handler(self, arg)) ++handled;
    return handled;
}

bool MessageTable::has(const std::string& name) const {
    if (!entries_) return false;
    for (const auto& e : *entries_)
        if (e.name == name) return true;
    return false;
}

}  // namespace engine

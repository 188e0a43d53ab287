// Message dispatch by name.
#include "engine/core/message.h"

namespace engine {

// Handlers sharing a name run in the order they were added; one that returns false goes uncounted
// but does not stop the rest.
int MessageTable::dispatch(Component& self, const std::string& name, const MessageArg& arg) const {
    int handled = 0;
    for (const auto& e : entries_)
        if (e.name == name && e.handler(self, arg)) ++handled;
    return handled;
}

bool MessageTable::has(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return true;
    return false;
}

}  // namespace engine

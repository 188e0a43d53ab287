// The session's choices (difficulty and language): one record for the process, which the menu
// changes and every scene reads when it is built. Tests set it through SceneRunner's options.
#pragma once

namespace engine {

struct SessionValues {
    int difficulty = 1;  // 1 easy, 2 normal, 3 hard
    int language = 1;    // 1 English, 2 Spanish, 3 Portuguese
};

// The process's session record, 1 and 1 at start.
inline SessionValues& session() {
    static SessionValues values;
    return values;
}

}  // namespace engine

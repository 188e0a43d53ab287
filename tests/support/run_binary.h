// Runs a command line (the game binary, in tests that drive it from outside), reads its JSON and
// looks up the objects and sounds of a dump.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test_support {

struct CommandRun {
    int code = -1;       // exit status; -1 when the command did not exit normally
    std::string output;  // what it printed (the command should fold stderr in with 2>&1)
};

inline CommandRun runCommand(const std::string& cmd) {
    CommandRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The file's JSON, or a discarded value when it is missing or malformed.
inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The dump's object at `path` (a test failure and an empty object when there is none).
inline const nlohmann::json& object(const nlohmann::json& dump, const std::string& path) {
    static const nlohmann::json none = nlohmann::json::object();
    for (const nlohmann::json& o : dump["objects"])
        if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path;
    return none;
}

// How many times the dump's run played `clip`.
inline int sounds(const nlohmann::json& dump, const std::string& clip) {
    int n = 0;
    for (const nlohmann::json& s : dump["sounds"]) n += s["clip"] == clip;
    return n;
}

// One value a dump must show: the field `field` of the object at `path`.
struct Shown {
    std::string path, field;
    nlohmann::json value;
};

// A game the win overlay's "continue" started afresh, in the dumps `names` of `dir` (the one
// right after the click and the one at the end): still the game's scene, the overlay closed,
// and every value in `fresh` back at its start.
inline void expectFreshGame(const std::filesystem::path& dir,
                            std::initializer_list<const char*> names, const std::string& scene,
                            const std::vector<Shown>& fresh) {
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const nlohmann::json d = readJson(dir / name);
        ASSERT_FALSE(d.is_discarded()) << "no dump " << name;
        EXPECT_EQ(d["scene"], scene);
        EXPECT_EQ(object(d, "Overlays/WinLayer")["active"], false);
        for (const Shown& s : fresh)
            EXPECT_EQ(object(d, s.path)[s.field], s.value) << s.path << " " << s.field;
    }
}

}  // namespace test_support

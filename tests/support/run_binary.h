// Runs a command line (the game binary, in tests that drive it from outside) and reads its JSON.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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

}  // namespace test_support

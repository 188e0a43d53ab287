// The command line of the game executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;  // no window: fixed-step frames, optional PNG of the last frame
    bool help = false;
    std::string scene = "Demo";
    std::optional<int> frames;         // stop after this many frames
    std::optional<double> seconds;     // stop after this much game time
    std::filesystem::path screenshot;  // PNG of the last frame (software rendering)
    int width = 1280, height = 720;    // window size, and the headless screen size
    uint32_t seed = 1;
};

// Fills `out` from argv; false with `error` set on an unknown option or a bad value.
bool parseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
std::string usageText();

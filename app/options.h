// The command line of the game executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// A run is at most an hour of game time: a bigger number is a slip that would run for ever.
inline constexpr double kMaxRunSeconds = 3600;
inline constexpr int kMaxRunFrames = 3600 * 1000;  // an hour at the shortest --dt
inline constexpr double kMinFrameTime = 0.001;

struct AppOptions {
    bool headless = false;  // no window: fixed-step frames, optional PNG of the last frame
    bool help = false;
    std::string scene = "MainMenu";
    std::optional<int> frames;         // stop after this many frames
    std::optional<double> seconds;     // stop after this much game time
    std::filesystem::path screenshot;  // PNG of the last frame (software rendering)
    int width = 1280, height = 720;    // window size, and the headless screen size
    uint32_t seed = 1;
    // Session choices, as if made in the menu (1...3 each); they win over the stored ones.
    std::optional<int> difficulty;
    std::optional<int> language;
    // Settings and saves; empty: the per-user data folder (a window) or a fresh temporary
    // folder that is removed afterwards (headless).
    std::filesystem::path dataDir;
    double dt = 1.0 / 60.0;           // headless frame time
    std::filesystem::path script;     // timed inputs (headless)
    std::filesystem::path dump;       // JSON of the scene at the end ("-": standard output)
    std::optional<long long> monkey;  // headless: this many seeded random gestures
    bool listScenes = false;          // print the registered scene names and stop
};

// Fills `out` from argv; false with `error` set on an unknown option or a bad value.
bool parseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
std::string usageText();

// The headless dump: the whole scene and the run's records as one JSON document.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class World;

// Scene name, frame, time, every object (path, active flags, world position, component names
// and the fields components describe), log lines, analytics events, the settings store and the
// sections the engine systems add (sounds played, ...).
std::string dumpWorldJson(World& world);

// Writes the dump (atomically to a file; "-" and devices in place); false (logged) on failure.
bool writeWorldDump(World& world, const std::filesystem::path& file);

}  // namespace engine

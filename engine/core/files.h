// File helpers for the per-user data folder: whole-file reads and atomic replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

// Replaces `path` with `text` atomically: writes a temporary file beside it, flushes it to disk
// and renames it over the old one, so a crash leaves either the old or the new file, never a
// torn one. Creates the folder when needed. Returns false (and logs why) on failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace engine

// File helpers for the per-user data folder: whole-file reads and atomic replacement.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, or nullopt when it does not exist, is not a regular file (a folder, a FIFO,
// a device) or cannot be read. `why`, when given, says which ("does not exist", "is a folder",
// "is not a regular file", or the system's reason). A FIFO is refused without blocking.
std::optional<std::string> readTextFile(const std::filesystem::path& path,
                                        std::string* why = nullptr);

// Replaces `path` with `text` atomically: writes a uniquely named temporary file beside it,
// flushes it to disk, renames it over the old one and flushes the folder, so a crash leaves
// either the old or the new file, never a torn one. A symbolic link is followed, so the file it
// points at is replaced and the link stays. Creates the folder when needed. A target that
// exists but is not a regular file is refused. Returns false (and logs why) on failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// Appends `text` to `path` in one write (created when missing). False, with one log line, when
// the text did not all reach the file (a full disk, no permission).
bool appendToFile(const std::filesystem::path& path, std::string_view text);

// Output named on a command line: "-" and /dev/stdout are standard output, /dev/stderr is
// standard error, a character device or a FIFO is written in place; anything else goes through
// writeFileAtomically.
bool writeOutputFile(const std::filesystem::path& path, std::string_view text);

// Told the path of every file writeFileAtomically or appendToFile has just completed, on the
// thread that wrote it: a storage that keeps files in memory and copies them to a lasting store
// (a browser's) hooks this to copy them at once. One observer; an empty function removes it.
void setFileWrittenObserver(std::function<void(const std::filesystem::path&)> observer);

}  // namespace engine

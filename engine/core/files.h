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
// "is not a regular file", or the system's reason). A FIFO is refused without blocking. At most
// `maxBytes` are read: a longer file comes back cut there.
std::optional<std::string> readTextFile(const std::filesystem::path& path,
                                        std::string* why = nullptr,
                                        size_t maxBytes = static_cast<size_t>(-1));

// Replaces `path` with `text` atomically: writes a uniquely named temporary file beside it,
// flushes it to disk, renames it over the old one and flushes the folder, so a crash leaves
// either the old or the new file, never a torn one. A symbolic link is followed, so the file it
// points at is replaced and the link stays. Creates the folder when needed. A target that
// exists but is not a regular file is refused. Returns false (and logs why) on failure.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// Removes what writers killed between creating their temporary and renaming it left in `folder`:
// the temporaries writeFileAtomically names ".NAME.XXXXXX" for the JSON files the game keeps
// with it (NAME ends in ".json" or ".jsonl"; the six characters are letters and digits). Only
// the folder's owner may call it: another process's temporary may be in flight.
void removeWriterTemporaries(const std::filesystem::path& folder);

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

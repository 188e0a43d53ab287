// Whole-file reads and atomic replacement (unique temporary, fsync, rename, folder fsync).
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

// Reads files whole and replaces them so that a crash leaves the old or the new content. A
// replacement resolves symbolic links, fills and flushes a temporary beside the target, renames it
// over the target, then flushes the folder; that order is what makes it atomic and durable.
// Appends and output to streams, devices or FIFOs write straight to a descriptor through the same
// retry loop. Completed replacements and appends are reported to one observer held in a
// function-local static, which the setter replaces without a lock.
std::function<void(const std::filesystem::path&)>& writtenObserver() {
    static std::function<void(const std::filesystem::path&)> observer;
    return observer;
}

void written(const std::filesystem::path& path) {
    if (const auto& observer = writtenObserver()) observer(path);
}

// Each phrase completes a sentence about the path: readTextFile returns it as the reason, and
// writeFileAtomically logs it after "it".
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// Loops because write() may accept only part of the text: if 4096 of 10000 bytes go through, the
// next call starts at offset 4096. On false, errno still holds the cause, but an earlier part may
// already be written.
bool writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a chain of symbolic links ends at (the path itself when it is no link).
std::filesystem::path followLinks(std::filesystem::path path) {
    std::error_code ec;
    // The hop limit ends the walk when links form a cycle.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: saves/a.json pointing to b.json
        // gives saves/b.json.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const std::filesystem::path& folder) {
    const int dfd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    // Some file systems cannot sync a folder (EINVAL); the file itself is already on disk.
    if (::fsync(dfd) != 0 && errno != EINVAL)
        Log::warning("Cannot flush folder ", folder.string(), ": ", std::strerror(errno));
    ::close(dfd);
}

}  // namespace

std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string* why,
                                        size_t maxBytes) {
    auto failed = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return failed("does not exist");
        return failed(std::strerror(errno));
    }
    // Checking the open descriptor rather than the path guarantees that the file examined is the
    // one read.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, since close() may overwrite errno.
        const int e = errno;
        ::close(fd);
        return failed(std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(kindOf(st.st_mode));
    }
    std::string out;
    // The reported size only presizes the buffer; the loop below decides the length, so a file
    // that grows or reports zero is still read to its end.
    if (st.st_size > 0) out.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
    char buf[16384];
    while (out.size() < maxBytes) {
        // The request shrinks near the cap: with maxBytes 20000, a full first read of 16384 leaves
        // at most 3616. A cap of 0 skips the loop and gives an empty string, not nullopt.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes - out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return failed(std::strerror(e));
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool writeFileAtomically(const std::filesystem::path& requested, std::string_view text) {
    const std::filesystem::path path = followLinks(requested);
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    // An error here is not checked, because a missing folder makes mkostemp fail below, and that
    // is logged.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    // Used for a new file; an existing target passes on its own permissions instead.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Renaming over a folder, a device or a FIFO would replace the thing itself.
        if (!S_ISREG(st.st_mode)) {
            Log::error("Cannot write ", requested.string(), ": it ", kindOf(st.st_mode));
            return false;
        }
        // Drops the file type bits and keeps the permissions: 0100640 becomes 0640.
        mode = st.st_mode & 07777;
    }

    // A unique name beside the target: two writers never share a temporary, and the rename
    // stays within one file system.
    std::string tmp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // Replaces the X's inside tmp itself, so tmp holds the real name from here on.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error("Cannot write ", path.string(), ": ", std::strerror(errno));
        return false;
    }
    // Only for failures while fd is still open. It reads errno before close() and unlink() can
    // change it; `what` is the verb in the log line.
    auto abandon = [&](const char* what) {
        const int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        Log::error("Cannot ", what, " ", path.string(), ": ", std::strerror(e));
        return false;
    };
    // mkostemp creates the file with mode 0600, so without this the replacement would lose the
    // target's permissions.
    if (::fchmod(fd, mode) != 0) return abandon("write");
    if (!writeAll(fd, text)) return abandon("write");
    // Must precede the rename, or a crash could leave the final name on data that never reached
    // the disk.
    if (::fsync(fd) != 0) return abandon("flush");
    // From here on failures clean up by themselves, as abandon() would close the descriptor a
    // second time.
    if (::close(fd) != 0) {
        Log::error("Cannot flush ", path.string(), ": ", std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::error("Cannot replace ", path.string(), ": ", std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(folder);
    // The observer gets the path with links resolved, which can differ from the one requested.
    written(path);
    return true;
}

void removeWriterTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and nothing is removed.
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = e.path().filename().string();
        // "." + a name ending in ".json" or ".jsonl" + "." + six letters or digits (mkstemp's).
        if (name.size() < 1 + 6 + 7 || name[0] != '.' || name[name.size() - 7] != '.') continue;
        // Strips the leading dot and the seven-character tail: ".a.json.Ab3xYz" has 14 characters,
        // so 6 are taken from index 1, giving "a.json".
        const std::string_view target = std::string_view(name).substr(1, name.size() - 8);
        // The size test demands something before the extension, so a bare ".json" does not match.
        const bool json = target.ends_with(".json") && target.size() > 5;
        const bool lines = target.ends_with(".jsonl") && target.size() > 6;
        if (!json && !lines) continue;
        const std::string_view suffix = std::string_view(name).substr(name.size() - 6);
        if (!std::all_of(suffix.begin(), suffix.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        std::error_code fileEc;
        // is_regular_file() follows links, so links need their own test to be left alone.
        if (e.is_regular_file(fileEc) && !e.is_symlink(fileEc))
            std::filesystem::remove(e.path(), fileEc);
    }
}

bool appendToFile(const std::filesystem::path& path, std::string_view text) {
    // O_APPEND places each write at the file's current end, even if another writer has extended it
    // meanwhile.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::warning("Cannot append to ", path.string(), ": ", std::strerror(errno));
        return false;
    }
    const bool ok = writeAll(fd, text);
    // Kept for the case where writeAll failed, since close() may change errno.
    const int e = errno;
    // The data reaches the disk later; a close that fails (NFS, quotas) still means it is lost.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        // When the write succeeded, the failure came from close() and errno is current; otherwise
        // the saved value applies.
        Log::warning("Cannot append to ", path.string(), ": ", std::strerror(ok ? errno : e));
        return false;
    }
    written(path);
    return true;
}

bool writeOutputFile(const std::filesystem::path& path, std::string_view text) {
    // Through the descriptor itself: a pipe into jq, or a redirection that must not be renamed
    // over (or, with >>, truncated).
    const int stream = path == "-" || path == "/dev/stdout" ? STDOUT_FILENO
                       : path == "/dev/stderr"              ? STDERR_FILENO
                                                            : -1;
    // The standard streams are left open for the rest of the process, and the observer is not
    // told.
    if (stream >= 0) {
        if (!writeAll(stream, text)) {
            Log::error("Cannot write to ", path == "-" ? "standard output" : path.string(), ": ",
                       std::strerror(errno));
            return false;
        }
        return true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Without O_CREAT or O_TRUNC, this only opens what stat() found. Opening a FIFO waits here
        // until a reader has it open.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            Log::error("Cannot open ", path.string(), ": ", std::strerror(errno));
            return false;
        }
        const bool ok = writeAll(fd, text);
        const int e = errno;
        ::close(fd);
        if (!ok) Log::error("Cannot write ", path.string(), ": ", std::strerror(e));
        return ok;
    }
    return writeFileAtomically(path, text);
}

void setFileWrittenObserver(std::function<void(const std::filesystem::path&)> observer) {
    writtenObserver() = std::move(observer);
}

}  // namespace engine

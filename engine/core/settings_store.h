// The persistent key-value store of integers and floats, kept as a JSON file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
  public:
    // No file: values live in memory only.
    SettingsStore() = default;
    // Reads `file` if it exists (an empty path: memory only). Whatever is wrong with the file
    // costs as little as possible, each with one log line:
    // - damaged JSON (torn, a stray byte, a trailing comma): every key/value pair that can still
    //   be read is kept, and the file is set aside as `settings.json.bad` for a later look;
    // - a value of the wrong type or out of its key's range: that key starts from its default;
    // - a file that cannot be read (no permission), a folder, a FIFO or a device: settings stay
    //   in memory only and the file is never written over;
    // - another process owning the data folder (an advisory lock): its file is read, but this
    //   store stays in memory only, so the two never overwrite each other's answers.
    explicit SettingsStore(std::filesystem::path file);
    // Writes what is still unsaved.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Changes take effect in memory at once; the file follows at the next flush (the world
    // flushes at the end of every frame with a change, on scene changes and on quit), so a burst
    // of changes costs one write. Ranges are checked when the file is read; a float that is
    // not finite is refused with a log line.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Empties the store as a fresh install has it, once its file has been removed: nothing is
    // pending, so nothing is written until a value is set again.
    void forgetAll();

    // Writes pending changes now; false when the write failed (logged). Memory-only stores
    // have nothing to write and succeed.
    bool flush();
    // Something changed that the end-of-frame flush should write (not retried each frame
    // after a failed write; the next change or a forced flush tries again).
    bool wantsFlush() const { return dirty_ && !failedSinceChange_ && writable_; }
    bool dirty() const { return dirty_; }
    // False when the store keeps its values in memory only (no file, an unreadable file, or
    // the data folder owned by another process).
    bool writesToFile() const { return writable_; }

    const std::filesystem::path& file() const { return file_; }
    // The whole store as a JSON text (for the headless dump).
    std::string toJson() const;

    struct FolderLock;  // shared by the stores of one process on one folder

  private:
    using Value = std::variant<int, float>;
    void load();
    void changed();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool writable_ = false;
    bool dirty_ = false;
    bool failedSinceChange_ = false;
    std::shared_ptr<FolderLock> lock_;
};

}  // namespace engine

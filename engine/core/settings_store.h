// The persistent key-value store of integers and floats, kept as a JSON file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
  public:
    // No file: values live in memory only.
    SettingsStore() = default;
    // Reads `file` if it exists. A missing file is an empty store; an unreadable or malformed
    // one is logged and read as empty (values of a wrong type are skipped one by one).
    explicit SettingsStore(std::filesystem::path file);

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Each change is written at once, replacing the file atomically.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void deleteKey(const std::string& key);
    void deleteAll();

    const std::filesystem::path& file() const { return file_; }
    // The whole store as a JSON text (for the headless dump).
    std::string toJson() const;

  private:
    using Value = std::variant<int, float>;
    void load();
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

}  // namespace engine

// Settings store: JSON file in the data folder, read forgivingly, written atomically.
#include "engine/core/settings_store.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void SettingsStore::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto text = readTextFile(file_);
    if (!text) {
        Log::warning("Settings file ", file_.string(), " cannot be read; starting with defaults");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::warning("Settings file ", file_.string(), " is not valid; starting with defaults");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n >= INT32_MIN && n <= INT32_MAX) {
                values_[it.key()] = static_cast<int>(n);
                continue;
            }
        } else if (v.is_number_float()) {
            values_[it.key()] = v.get<float>();
            continue;
        }
        Log::warning("Settings file ", file_.string(), ": ignoring \"", it.key(),
                     "\" (not an integer or a float)");
    }
}

std::string SettingsStore::toJson() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<float>(v);
    }
    return doc.dump(2);
}

void SettingsStore::save() const {
    if (file_.empty()) return;
    writeFileAtomically(file_, toJson() + "\n");
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

void SettingsStore::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<int>(it->second) &&
        std::get<int>(it->second) == value)
        return;
    values_[key] = value;
    save();
}

void SettingsStore::setFloat(const std::string& key, float value) {
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<float>(it->second) &&
        std::get<float>(it->second) == value)
        return;
    values_[key] = value;
    save();
}

void SettingsStore::deleteKey(const std::string& key) {
    if (values_.erase(key)) save();
}

void SettingsStore::deleteAll() {
    values_.clear();
    save();
}

}  // namespace engine

// Settings store: JSON file in the data folder, read forgivingly, written atomically and coalesced.
#include "engine/core/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The keys the app stores, with the values each may take. A value outside them (a damaged or
// hand-edited file) would otherwise reach the menus as a language or difficulty that does not
// exist. Keys not listed take any integer or finite float.
struct KeyRule {
    const char* key;
    bool isFloat;
    double min, max;
};
constexpr KeyRule kRules[] = {
    {"LANGUAGE", false, 1, 3},      {"DIFICULTAD", false, 1, 3},
    {"FIRST_TIME", false, 0, 1},    {"RATE_COUNT", false, 0, INT_MAX},
    {"GDPR_ACCEPTED", false, 0, 2}, {"GAME8_PUZZLES", false, 0, INT_MAX},
    {"SoundVolume", true, 0, 1},
    {"VOICE", false, 0, 1},         {"HANDS_SHOWN", false, 0, 4095},
};

const KeyRule* ruleOf(const std::string& key) {
    for (const KeyRule& r : kRules)
        if (key == r.key) return &r;
    return nullptr;
}

using Value = std::variant<int, float>;

// The value `v` stands for under `key`, or nullopt with `why` set.
std::optional<Value> valueFor(const std::string& key, const json& v, std::string& why) {
    const KeyRule* rule = ruleOf(key);
    if (!v.is_number()) {
        why = "is not a number";
        return std::nullopt;
    }
    // Unsigned and signed integers are read separately: 2^64 - 2 is not -2.
    const double d = v.is_number_unsigned()  ? static_cast<double>(v.get<uint64_t>())
                     : v.is_number_integer() ? static_cast<double>(v.get<int64_t>())
                                             : v.get<double>();
    if (!std::isfinite(d)) {
        why = "is not a finite number";
        return std::nullopt;
    }
    const bool whole = v.is_number_integer() || d == std::floor(d);
    if (rule) {
        if (!rule->isFloat && !whole) {
            why = "is not a whole number";
            return std::nullopt;
        }
        if (d < rule->min || d > rule->max) {
            why = "is outside " + std::to_string(static_cast<long long>(rule->min)) + " to " +
                  std::to_string(static_cast<long long>(rule->max));
            return std::nullopt;
        }
        if (rule->isFloat) return Value(static_cast<float>(d));
        return Value(static_cast<int>(d));
    }
    if (v.is_number_integer()) {
        if (d < INT_MIN || d > INT_MAX) {
            why = "does not fit an integer";
            return std::nullopt;
        }
        return Value(static_cast<int>(d));
    }
    if (std::fabs(d) > 3.4e38) {
        why = "does not fit a float";
        return std::nullopt;
    }
    return Value(static_cast<float>(d));
}

// Key/number pairs still readable in a damaged text: a key is a quoted run of printable ASCII,
// then a colon and a number that something follows (a number at the very end may have been
// cut short by the tear, and is not trusted).
std::vector<std::pair<std::string, json>> salvage(const std::string& text) {
    std::vector<std::pair<std::string, json>> out;
    const size_t n = text.size();
    auto skipSpace = [&](size_t i) {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        return i;
    };
    size_t i = 0;
    while ((i = text.find('"', i)) != std::string::npos) {
        // The whole quoted string, so a bad byte inside it does not shift the quotes after it.
        size_t j = i + 1;
        bool plain = true;
        while (j < n && text[j] != '"') {
            if (text[j] == '\\') ++j;
            plain = plain && text[j] >= 0x20 && text[j] < 0x7f && text[j] != '\\';
            ++j;
        }
        if (j >= n) break;
        if (!plain || j == i + 1) {
            i = j + 1;
            continue;
        }
        const std::string key = text.substr(i + 1, j - i - 1);
        i = j + 1;
        size_t k = skipSpace(i);
        if (k >= n || text[k] != ':') continue;
        k = skipSpace(k + 1);
        size_t end = k;
        while (end < n && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                           std::string_view("+-.eE").find(text[end]) != std::string_view::npos))
            ++end;
        const size_t next = skipSpace(end);
        if (end == k || next >= n) continue;
        json v = json::parse(text.substr(k, end - k), nullptr, false);
        if (v.is_discarded()) continue;
        out.emplace_back(key, std::move(v));
        i = end;
    }
    return out;
}

}  // namespace

// --- The data folder's lock ---------------------------------------------------------------

// One advisory lock per folder and process. Stores of the same process share it (tests open
// several on one folder); a second process finds it taken and keeps to memory.
struct SettingsStore::FolderLock {
    std::filesystem::path folder;
    int fd = -1;
    pid_t pid = 0;
    ~FolderLock() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

std::mutex gLocksMutex;
std::vector<std::weak_ptr<SettingsStore::FolderLock>>& heldLocks() {
    static std::vector<std::weak_ptr<SettingsStore::FolderLock>> locks;
    return locks;
}

enum class LockResult { Owned, Taken, Unavailable };

LockResult lockFolder(const std::filesystem::path& folder,
                      std::shared_ptr<SettingsStore::FolderLock>& out) {
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::weakly_canonical(folder, ec);
    std::lock_guard<std::mutex> guard(gLocksMutex);
    auto& locks = heldLocks();
    std::erase_if(locks, [](const auto& w) { return w.expired(); });
    for (const auto& w : locks)
        if (auto l = w.lock(); l && l->folder == key && l->pid == ::getpid()) {
            out = l;
            return LockResult::Owned;
        }
    const int fd = ::open((folder / ".mindora.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that takes no new files takes no settings either; the writes will say so.
    if (fd < 0) return LockResult::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? LockResult::Taken : LockResult::Unavailable;
    }
    auto l = std::make_shared<SettingsStore::FolderLock>();
    l->folder = key;
    l->fd = fd;
    l->pid = ::getpid();
    locks.push_back(l);
    out = std::move(l);
    return LockResult::Owned;
}

}  // namespace

// --- The store ----------------------------------------------------------------------------

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    writable_ = true;
    load();
}

SettingsStore::~SettingsStore() {
    if (dirty_) flush();
}

void SettingsStore::load() {
    values_.clear();
    const std::string name = file_.string();
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const bool owner = lockFolder(folder, lock_) != LockResult::Taken;
    if (!owner) {
        writable_ = false;
        Log::warning("Another copy of the game is using the data folder ", folder.string(),
                     "; this one keeps its settings in memory only");
    }

    // A writer killed between creating its temporary and renaming it leaves the temporary
    // behind, the settings' or any other file's of the folder (the word-search save, the play
    // statistics); only the
    // folder's owner may remove them (another process's may be in flight).
    if (owner) removeWriterTemporaries(folder);

    std::string why;
    const std::optional<std::string> text = readTextFile(file_, &why);
    if (!text) {
        if (why == "does not exist") return;
        // Unreadable, or not a file at all: whatever is there is not ours to replace.
        writable_ = false;
        Log::error("Settings file ", name, " ", why, "; settings are kept in memory only");
        return;
    }

    json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    std::vector<std::pair<std::string, json>> pairs;
    const bool damaged = doc.is_discarded() || !doc.is_object();
    if (damaged) {
        pairs = salvage(*text);
    } else {
        for (auto it = doc.begin(); it != doc.end(); ++it) pairs.emplace_back(it.key(), it.value());
    }

    std::string rejected;
    for (const auto& [key, v] : pairs) {
        std::string whyNot;
        if (std::optional<Value> value = valueFor(key, v, whyNot)) {
            values_[key] = *value;
        } else {
            values_.erase(key);
            rejected += (rejected.empty() ? "" : ", ") + ("\"" + key + "\" " + whyNot);
        }
    }
    if (damaged) {
        std::string setAside;
        if (owner) {
            // Kept for a later look; the next write puts the readable values back in place.
            std::filesystem::path bad = file_;
            bad += ".bad";
            if (::rename(file_.c_str(), bad.c_str()) == 0) {
                setAside = "; set aside as " + bad.string();
                dirty_ = true;
            } else {
                setAside = "; cannot set it aside (" + std::string(std::strerror(errno)) + ")";
            }
        }
        Log::warning("Settings file ", name, " is damaged", setAside, "; kept ", values_.size(),
                     " readable value(s), the rest start from defaults",
                     rejected.empty() ? "" : " (rejected: " + rejected + ")");
        return;
    }
    if (!rejected.empty()) {
        // Rewritten without them, so the complaint is made once.
        dirty_ = true;
        Log::warning("Settings file ", name, ": ", rejected, "; using the default instead");
    }
}

std::string SettingsStore::toJson() const {
    json doc = json::object();
    for (const auto& [k, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<float>(v);
    }
    return doc.dump(2);
}

bool SettingsStore::flush() {
    if (!dirty_ || !writable_) return true;
    if (!writeFileAtomically(file_, toJson() + "\n")) {
        failedSinceChange_ = true;
        return false;
    }
    dirty_ = false;
    failedSinceChange_ = false;
    return true;
}

void SettingsStore::changed() {
    dirty_ = true;
    failedSinceChange_ = false;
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
    changed();
}

void SettingsStore::setFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: the file would hold null.
    if (!std::isfinite(value)) {
        Log::error("Settings: refusing ", value, " for \"", key, "\" (not a finite number)");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<float>(it->second) &&
        std::get<float>(it->second) == value)
        return;
    values_[key] = value;
    changed();
}

void SettingsStore::deleteKey(const std::string& key) {
    if (values_.erase(key)) changed();
}

void SettingsStore::deleteAll() {
    values_.clear();
    changed();
}

void SettingsStore::forgetAll() {
    values_.clear();
    dirty_ = false;
    failedSinceChange_ = false;
}

}  // namespace engine

// Play statistics: the lines rounds append, reading them back, the week's summary, the 90-day
// trim and deleting what we store.
#include "shell/play_statistics.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "shell/catalogue.h"

namespace play_stats {

namespace {

constexpr double kDayMs = 86'400'000.0;
// Also the name under which the answer is already stored on devices: renaming it would make every
// earlier answer read as not asked yet.
constexpr const char* kConsentKey = "GDPR_ACCEPTED";

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before. 1970-01-01 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    // Integer division truncates toward zero; taking off 399 first rounds negative years down,
    // which keeps yoe within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before a month counted from March: 0 for March, 155 / 5 = 31 for
    // April, 308 / 5 = 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Shared by parse and keepRecent, so both agree on which lines are readable. Text that failed to
// parse arrives as a discarded value, which is not an object and gives nullopt.
std::optional<double> timeOf(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("time");
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double t = it->get<double>();
    if (!std::isfinite(t)) return std::nullopt;
    return t;
}

// Returns 0 for a missing, fractional or out-of-range value, which is unambiguous only while lo is
// above 0. The range is checked before the cast, so a huge number cannot overflow the int.
int intField(const nlohmann::json& j, const char* key, int lo, int hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi || v != std::floor(v)) return 0;
    return static_cast<int>(v);
}

// "Delete everything" finds files through this list; a new stored file has to be added here or it
// stays behind.
const std::array<std::string_view, 3> kDataFiles = {"settings.json", "save_data.json", kFileName};

bool isOurName(const std::string& name) {
    for (std::string_view f : kDataFiles) {
        const std::string file(f);
        if (name == file || name == file + ".bad") return true;
        // An interrupted atomic write's temporary: "." + the name + "." + six characters.
        const std::string prefix = "." + file + ".";
        // ".settings.json." has 15 characters, so only names of exactly 21 match. The last six may
        // be anything.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

// These words are written into the file by endLine and matched on reading. Changing one would make
// parse skip the "play_end" lines already stored with it.
const char* toString(Outcome o) {
    switch (o) {
        case Outcome::Win:
            return "win";
        case Outcome::Loss:
            return "loss";
        case Outcome::TimeOut:
            return "timeout";
        case Outcome::Left:
            return "left";
    }
    return "left";
}

// Compares with toString's words, case included. A new outcome needs an entry in this list as well
// as in the switch.
std::optional<Outcome> outcomeFromString(std::string_view s) {
    for (Outcome o : {Outcome::Win, Outcome::Loss, Outcome::TimeOut, Outcome::Left})
        if (s == toString(o)) return o;
    return std::nullopt;
}

// The default of 2 makes a missing answer count as no consent.
bool consentGiven(engine::World& world) {
    return world.settings().getInt(kConsentKey, 2) == 1;
}

Contents parse(std::string_view text) {
    Contents c;
    c.bytes = text.size();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a newline is still read; pos then passes the end and the loop stops.
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        ++c.lines;
        // The false argument turns exceptions off, so one bad line costs only itself and the rest
        // are still read.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        const std::optional<double> t = timeOf(j);
        if (!t) continue;  // torn or damaged: counted, not read
        const auto event = j.find("event");
        if (event == j.end() || !event->is_string()) continue;
        const std::string& name = event->get_ref<const std::string&>();
        // Older lines (menu taps: "MD_Game5_Memory", "diff_2") are kept but are not rounds.
        if (name != "play_start" && name != "play_end") continue;
        Round r;
        r.endMs = *t;
        r.game = intField(j, "game", 1, 12);
        // summarize indexes its array with game - 1 and does not check, so it relies on this
        // filter.
        if (r.game == 0) continue;
        // A bad difficulty becomes 0 and the round stays: it counts for its game but not towards
        // the most used difficulty.
        r.difficulty = intField(j, "difficulty", 1, 3);
        if (name == "play_end") {
            const auto value = j.find("value");
            const auto outcome = value != j.end() && value->is_string()
                                     ? outcomeFromString(value->get_ref<const std::string&>())
                                     : std::nullopt;
            const auto seconds = j.find("seconds");
            if (!outcome || seconds == j.end() || !seconds->is_number()) continue;
            const double s = seconds->get<double>();
            // The limit is one day, 86,400 seconds. An end line with a worse duration is dropped
            // whole, so it cannot distort the totals.
            if (!std::isfinite(s) || s < 0 || s > kDayMs / 1000) continue;
            r.ended = true;
            r.outcome = *outcome;
            r.seconds = s;
        }
        // A start line is pushed too, with ended false. A normal round therefore yields two
        // entries, and summarize counts only the ended one as played.
        c.rounds.push_back(r);
    }
    return c;
}

Contents readFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::readTextFile(file);
    if (!text) return {};
    Contents c = parse(*text);
    c.exists = true;
    return c;
}

long long localDay(double wallMs) {
    const std::time_t secs = static_cast<std::time_t>(std::floor(wallMs / 1000));
    std::tm tm{};
    // If the local time cannot be worked out, the day is taken in UTC.
    if (!localtime_r(&secs, &tm)) return static_cast<long long>(std::floor(wallMs / kDayMs));
    return daysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                         static_cast<unsigned>(tm.tm_mday));
}

int weekday(long long day) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((day % 7) + 7 + 4) % 7);
}

// Starts count as well, so a week with a game opened but no round ended is not empty.
bool Week::empty() const {
    return std::none_of(games.begin(), games.end(), [](const Game& g) { return g.opened; });
}

Week summarize(const std::vector<Round>& rounds, double nowMs) {
    Week w;
    w.today = localDay(nowMs);
    std::map<int, std::pair<int, double>> byDifficulty;  // rounds, seconds
    std::vector<std::pair<double, double>> spans;        // start, end (ms)
    for (const Round& r : rounds) {
        // Calendar days, not 24-hour steps. Entries dated after today, as when the clock was set
        // back, give a negative value and are left out.
        const long long ago = w.today - localDay(r.endMs);
        if (ago < 0 || ago > 6) continue;
        Week::Game& g = w.games[static_cast<size_t>(r.game - 1)];
        g.opened = true;
        if (!r.ended) continue;
        ++g.played;
        if (r.outcome == Outcome::Win) ++g.won;
        g.seconds += r.seconds;
        // The whole round goes to the day it ended, even if it began before midnight.
        w.minutesPerDay[static_cast<size_t>(6 - ago)] += r.seconds / 60;
        if (r.difficulty) {
            auto& [n, s] = byDifficulty[r.difficulty];
            ++n;
            s += r.seconds;
        }
        spans.emplace_back(r.endMs - r.seconds * 1000, r.endMs);
    }
    int bestRounds = 0;
    double bestSeconds = -1;
    for (const auto& [d, v] : byDifficulty) {
        // Most rounds win, then most seconds. On a full tie the lower difficulty stays, because
        // the map runs in ascending order and the comparison is strict.
        if (v.first > bestRounds || (v.first == bestRounds && v.second > bestSeconds)) {
            w.mostUsedDifficulty = d;
            bestRounds = v.first;
            bestSeconds = v.second;
        }
    }
    // Sittings: rounds whose gaps are short, added up.
    std::sort(spans.begin(), spans.end());
    // Minus infinity as the previous end makes the first gap infinite, so the first round opens a
    // new sitting.
    double sitting = 0, sittingEnd = -HUGE_VAL;
    for (const auto& [start, end] : spans) {
        // Pauses are not added: rounds of 10:00 to 10:04 and 10:08 to 10:10 are 4 minutes apart
        // and make one sitting of 240 + 120 = 360 seconds. A gap of exactly 5 minutes still joins.
        if (start - sittingEnd > kSittingGapMs) sitting = 0;
        sitting += (end - start) / 1000;
        // A short round lying inside a longer one must not move the end backwards.
        sittingEnd = std::max(sittingEnd, end);
        w.longestSittingSeconds = std::max(w.longestSittingSeconds, sitting);
    }
    return w;
}

// An unknown game number leaves "value" empty but still gives a line. parse reads the "game"
// field, not the scene name.
std::string startLine(double wallMs, int game, int difficulty) {
    const CatalogueEntry* entry = findGame(game);
    std::string scene = entry ? std::string(entry->sceneName) : std::string();
    nlohmann::json j = {
        {"time", std::llround(wallMs)}, {"event", "play_start"}, {"parameter", "game"},
        {"value", std::move(scene)},    {"game", game},          {"difficulty", difficulty}};
    return j.dump();
}

// The field names must match those parse looks up. Seconds are kept to a tenth: 12.34 is stored as
// 12.3.
std::string endLine(double wallMs, int game, int difficulty, Outcome outcome, double seconds) {
    nlohmann::json j = {{"time", std::llround(wallMs)},
                        {"event", "play_end"},
                        {"parameter", "outcome"},
                        {"value", toString(outcome)},
                        {"game", game},
                        {"difficulty", difficulty},
                        {"seconds", std::round(seconds * 10) / 10}};
    return j.dump();
}

bool append(engine::World& world, const std::string& line) {
    // Consent is looked up on each call, so a changed answer takes effect from the next line.
    if (world.dataDir().empty() || !consentGiven(world)) return false;
    return engine::appendToFile(world.dataDir() / kFileName, line + "\n");
}

std::optional<std::string> keepRecent(std::string_view text, double nowMs) {
    const double oldest = nowMs - kKeepDays * kDayMs;
    std::string kept;
    bool dropped = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        const std::optional<double> t = timeOf(nlohmann::json::parse(line, nullptr, false));
        // Blank lines have no time and go too. There is no upper limit, which is how lines dated
        // in the future survive.
        if (!t || *t < oldest) {
            dropped = true;
            continue;
        }
        kept.append(line);
        kept += '\n';
    }
    // nullopt spares the caller a rewrite; an empty string is different and means that no line was
    // kept.
    if (!dropped) return std::nullopt;
    return kept;
}

bool removeFile(engine::World& world) {
    if (world.dataDir().empty()) return true;
    const std::filesystem::path file = world.dataDir() / kFileName;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and gets removed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    if (std::filesystem::remove(file, ec) && !ec) {
        engine::Log::info("statistics: ", file.string(), " removed");
        return true;
    }
    engine::Log::warning("statistics: cannot remove ", file.string(), ": ", ec.message());
    return false;
}

void tidyOnStart(engine::World& world) {
    if (world.dataDir().empty() || !world.settings().writesToFile()) return;
    // Only a stored 0 removes the file; an unanswered question goes on to the trim below.
    if (world.settings().getInt(kConsentKey, 2) == 0) {
        removeFile(world);
        return;
    }
    const std::filesystem::path file = world.dataDir() / kFileName;
    const std::optional<std::string> text = engine::readTextFile(file);
    if (!text) return;
    const std::optional<std::string> kept = keepRecent(*text, world.clock().nowMilliseconds());
    if (!kept) return;
    const int before = parse(*text).lines, after = parse(*kept).lines;
    // Atomic: a crash leaves the old file, so the last week is never lost to a torn rewrite.
    if (engine::writeFileAtomically(file, *kept))
        engine::Log::info("statistics: dropped ", before - after, " of ", before,
                          " lines older than ", kKeepDays, " days or unreadable");
}

std::vector<std::filesystem::path> ourFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (isOurName(e.path().filename().string())) out.push_back(e.path());
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> deleteEverything(engine::World& world) {
    std::vector<std::string> failed;
    if (!world.dataDir().empty()) {
        for (const std::filesystem::path& p : ourFiles(world.dataDir())) {
            std::error_code ec;
            std::filesystem::remove(p, ec);
            // A file that has already vanished is no error here, and a failure does not stop the
            // remaining deletions.
            if (ec) {
                engine::Log::warning("delete everything: cannot remove ", p.string(), ": ",
                                     ec.message());
                failed.push_back(p.filename().string());
            }
        }
    }
    // Runs even when some files could not be removed, so the settings in memory are reset either
    // way.
    world.settings().forgetAll();
    engine::Log::info("delete everything: ", failed.empty()
                                                 ? std::string("done")
                                                 : std::to_string(failed.size()) + " files left");
    return failed;
}

}  // namespace play_stats

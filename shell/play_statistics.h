// Play statistics kept on the device: the rounds the child played, appended to the analytics
// file only while the parent has agreed, read back for the parents' "Play" page, trimmed to
// 90 days on start, and everything we store removed on request.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace play_stats {

// The analytics file in the data folder: one JSON object a line.
inline constexpr std::string_view kFileName = "analytics.jsonl";
// Lines older than this are dropped when the app starts.
inline constexpr int kKeepDays = 90;
// Two rounds belong to one sitting when the second starts within this of the first's end.
inline constexpr double kSittingGapMs = 5 * 60 * 1000.0;

enum class Outcome { Win, Loss, TimeOut, Left };
const char* toString(Outcome o);
std::optional<Outcome> outcomeFromString(std::string_view s);

// The consent answer as stored: 1 yes, 0 no, 2 (or missing) not asked yet.
bool consentGiven(engine::World& world);

// One round read back from the file: its end (or, for a start with no end yet, its start).
struct Round {
    double endMs = 0;  // wall clock of the end, milliseconds since 1970
    int game = 0;      // catalogue number, 1...12
    int difficulty = 0;
    double seconds = 0;
    bool ended = false;  // false: a start whose end never came (the app was killed)
    Outcome outcome = Outcome::Left;
};

// What the file holds: the rounds (in file order) and how many lines it has in all.
struct Contents {
    std::vector<Round> rounds;
    int lines = 0;        // every non-empty line, old menu events and torn lines included
    uintmax_t bytes = 0;  // the file's size
    bool exists = false;
};
Contents readFile(const std::filesystem::path& file);
// The same from a text (what readFile does after reading).
Contents parse(std::string_view text);

// The local calendar day of a wall-clock time, as days since 1970-01-01 (so day arithmetic is
// plain subtraction), and its weekday (0 Sunday ... 6 Saturday).
long long localDay(double wallMs);
int weekday(long long day);

// What the "Play" page shows for the 7 days ending on `today`.
struct Week {
    long long today = 0;
    std::array<double, 7> minutesPerDay{};  // [6] is today, [0] six days ago
    struct Game {
        int played = 0;  // rounds finished or left
        int won = 0;
        double seconds = 0;
        bool opened = false;  // started at least once in these 7 days
    };
    std::array<Game, 12> games{};  // by catalogue number - 1
    int mostUsedDifficulty = 0;    // 0: no round
    double longestSittingSeconds = 0;
    bool empty() const;
};
Week summarize(const std::vector<Round>& rounds, double nowMs);

// The line a round's start or end appends (no newline).
std::string startLine(double wallMs, int game, int difficulty);
std::string endLine(double wallMs, int game, int difficulty, Outcome outcome, double seconds);

// Appends a line (plus a newline) to the world's analytics file, only when the parent has
// agreed and the world stores files; false when nothing was written.
bool append(engine::World& world, const std::string& line);

// On start: with consent refused, removes what an older version wrote; otherwise drops lines
// older than kKeepDays (see keepRecent). Only the owner of the data folder changes the file.
void tidyOnStart(engine::World& world);
// Keeps the lines of `text` that are at most kKeepDays days old before `nowMs`. A line whose
// time cannot be read (a torn last line, a damaged byte) is dropped; a line dated after now
// (the clock was set back) is kept. Returns nullopt when every line is kept.
std::optional<std::string> keepRecent(std::string_view text, double nowMs);

// Removes the analytics file (consent refused, or deleting everything). False, logged, when
// it exists and cannot be removed.
bool removeFile(engine::World& world);

// Every file of ours in a data folder: the settings, the word-search save, the analytics file,
// their ".bad" copies and the temporaries of interrupted writes. The lock is not among them.
std::vector<std::filesystem::path> ourFiles(const std::filesystem::path& folder);

// Deletes every file of ours and puts the settings back to a first run, in memory too. Returns
// the names that could not be removed (each logged); empty when all went.
std::vector<std::string> deleteEverything(engine::World& world);

}  // namespace play_stats

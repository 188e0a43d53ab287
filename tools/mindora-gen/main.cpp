// mindora-gen: runs one of the game generators outside the game and prints what it made, or only
// timing figures, so its output can be inspected and compared with other programs.
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "games/maze/maze.h"
#include "games/sudoku/matrix_utils.h"
#include "games/sudoku/sudoku_board.h"
#include "games/word_search/board_creator.h"
#include "games/word_search/utilities.h"
#include "shell/game_helper.h"

namespace {

using WordSearch::JsonList;
using WordSearch::JsonMap;
using WordSearch::JsonValue;
using WordSearch::Utilities;

// Turns the command line into one Options value and runs the chosen generator count times,
// printing each item or a summary of timings. Each run function derives the item's seed from the
// base seed, generates inside timeMs, and keeps formatting outside the timed part. Timings
// collects the milliseconds, and printStats merges its summary with figures special to a
// generator. Bad arguments end the program with status 2 through fail, and a word search in which
// every item failed returns 1.
constexpr const char* kUsage = R"(usage: mindora-gen GENERATOR [options]

Generators:
  sudoku       a complete 9x9 grid and a puzzle drawn from it
  maze         a perfect maze
  wordsearch   a word-search board

Common options:
  --seed N         seed of the first item (default 1); item i uses seed N + i
  --count N        number of items (default 1)
  --json           one JSON object per item, one per line
  --stats          print only the count and the mean, median, 99th percentile and
                   maximum generation time per item (in milliseconds)
  -h, --help       this text

sudoku:
  --difficulty D   1 easy, 2 normal, 3 hard (default 1)

maze:
  --size WxH       columns x rows (default 13x10, at most 1000 each);
                   or --width W --height H

wordsearch:
  --rows R, --cols C       board size (default 10 x 10, at most 1000 each)
  --words a,b,c            words to place (default: eight animal names)
  --words-file PATH        words to place, one per line (UTF-8)
  --filter a,b             words that must not be readable on the board
  --filter-file PATH       filter words, one per line
  --letters TEXT           fill letters (default a-z)
  --timeout MS             placement time budget (default 2000)
)";

// Being noreturn, it can stand in the middle of functions that must return a value, such as the
// value lambda in parse. Status 2 separates wrong usage from a failed generation.
[[noreturn]] void fail(const std::string& message) {
    std::cerr << "mindora-gen: " << message << "\n\n" << kUsage;
    std::exit(2);
}

// The bounds keep every value inside the type it is stored in: a size that wrapped to a negative
// number would reach the generators, and a seed that wrapped would silently repeat another's.
long long parseInt(const std::string& flag, const std::string& text, long long min,
                   long long max = std::numeric_limits<long long>::max()) {
    char* end = nullptr;
    // Cleared first because strtoll sets errno on overflow but does not reset it on success.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll stops at the terminator and returns 0, which would
    // otherwise pass as a number. The check on end rejects trailing characters, as in "12x".
    if (text.empty() || *end != '\0' || errno == ERANGE || v < min || v > max) {
        // The upper bound is named only when the caller gave one: "--count 0" reports "of at least
        // 1", while "--difficulty 4" reports "from 1 to 3".
        const std::string range =
            max == std::numeric_limits<long long>::max()
                ? "of at least " + std::to_string(min)
                : "from " + std::to_string(min) + " to " + std::to_string(max);
        fail(flag + " needs an integer " + range + ", not \"" + text + "\"");
    }
    return v;
}

// Sides beyond these take minutes and gigabytes (every maze cell and edge is a scene object).
constexpr long long kMaxMazeSide = 1000;
constexpr long long kMaxBoardSide = 1000;

// Splits at commas only, so spaces stay part of a word. Empty text gives no words, and a trailing
// comma adds none: "cat,dog," gives two.
std::vector<std::u16string> splitWords(const std::string& text) {
    std::vector<std::u16string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(Utilities::ToUtf16(item));
    return out;
}

// Takes one word per line and skips blank lines. An unreadable file ends the program through fail,
// so a returned list, even an empty one, means the whole file was read.
std::vector<std::u16string> readWordFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<std::u16string> out;
    std::string line;
    while (std::getline(in, line)) {
        // Editors that save "UTF-8 with BOM" would otherwise put U+FEFF into the first word.
        if (out.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // Done before the empty test, so a line holding only a CR counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(Utilities::ToUtf16(line));
    }
    // A directory opens fine and then fails on the first read.
    if (in.bad()) fail("cannot read " + path);
    return out;
}

// The settings shared by all items of a run. The initial values here, together with the board size
// and words that parse fills in, are the defaults quoted in kUsage, so the two must change
// together. The board's own seed is not set here; runWordSearch sets it per item.
struct Options {
    std::string generator;
    uint32_t seed = 1;
    long long count = 1;
    bool json = false;
    bool stats = false;
    int difficulty = 1;
    IntVector2 mazeSize{13, 10};
    WordSearch::BoardConfig board;
};

// Reads arguments from left to right, so a later option overrides an earlier one: "--size 5x5
// --width 9" gives 9 x 5. The generator name may stand anywhere among the options. Options meant
// for another generator are accepted and have no effect. The help option exits as soon as it is
// reached.
Options parse(int argc, char** argv) {
    Options o;
    o.board.rowSize = 10;
    o.board.columnSize = 10;
    o.board.words = {u"cat", u"dog", u"horse", u"zebra", u"lion", u"tiger", u"monkey", u"rabbit"};
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) fail("no generator given");
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own increment then steps past it. The next
        // argument is taken whatever it looks like, so "--seed -1" ends in a range error rather
        // than an unknown option. The returned reference stays valid because args is not resized.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) fail(a + " needs a value");
            return args[++i];
        };
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else if (a == "--seed") {
            o.seed = static_cast<uint32_t>(
                parseInt(a, value(), 0, std::numeric_limits<uint32_t>::max()));
        } else if (a == "--count") {
            o.count = parseInt(a, value(), 1);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--difficulty") {
            o.difficulty = static_cast<int>(parseInt(a, value(), 1, 3));
        } else if (a == "--size") {
            const std::string& v = value();
            const size_t x = v.find('x');
            if (x == std::string::npos) fail("--size is WxH, for example 13x10");
            // Splits at the first x, and parseInt rejects whatever is left over: "13x" has an
            // empty height and "13x10x2" has the height "10x2". The columns go to x and the rows
            // to z.
            o.mazeSize = {static_cast<int>(parseInt(a, v.substr(0, x), 1, kMaxMazeSide)),
                          static_cast<int>(parseInt(a, v.substr(x + 1), 1, kMaxMazeSide))};
        } else if (a == "--width") {
            o.mazeSize.x = static_cast<int>(parseInt(a, value(), 1, kMaxMazeSide));
        } else if (a == "--height") {
            o.mazeSize.z = static_cast<int>(parseInt(a, value(), 1, kMaxMazeSide));
        } else if (a == "--rows") {
            o.board.rowSize = static_cast<int>(parseInt(a, value(), 1, kMaxBoardSide));
        } else if (a == "--cols") {
            o.board.columnSize = static_cast<int>(parseInt(a, value(), 1, kMaxBoardSide));
        } else if (a == "--words") {
            o.board.words = splitWords(value());
        } else if (a == "--words-file") {
            o.board.words = readWordFile(value());
        } else if (a == "--filter") {
            o.board.filterWords = splitWords(value());
        } else if (a == "--filter-file") {
            o.board.filterWords = readWordFile(value());
        } else if (a == "--letters") {
            o.board.randomCharacters = Utilities::ToUtf16(value());
        } else if (a == "--timeout") {
            o.board.algoTimeoutInMilliseconds = parseInt(a, value(), 0);
        } else if (!a.empty() && a[0] == '-') {
            fail("unknown option " + a);
        } else if (o.generator.empty()) {
            o.generator = a;
        } else {
            fail("unexpected argument " + a);
        }
    }
    // Checked after the loop, so it also catches a command line with options but no generator
    // name. The dispatch in main depends on only these three names getting through.
    if (o.generator != "sudoku" && o.generator != "maze" && o.generator != "wordsearch")
        fail("unknown generator \"" + o.generator + "\"");
    return o;
}

// Milliseconds per item, summarised.
class Timings {
  public:
    // Samples may come in any order, since summary sorts them.
    void add(double ms) { samples_.push_back(ms); }

    // Needs at least one sample, because it divides by the count and reads the last element. The
    // minimum of 1 for --count ensures that. It sorts the stored samples in place, which is why it
    // is not const.
    JsonMap summary() {
        std::sort(samples_.begin(), samples_.end());
        const size_t n = samples_.size();
        double sum = 0;
        for (double s : samples_) sum += s;
        // With an even count the two middle samples are averaged: for n = 4 those are indexes 1
        // and 2.
        const double median = n % 2 ? samples_[n / 2] : (samples_[n / 2 - 1] + samples_[n / 2]) / 2;
        // Nearest rank: the smallest sample with at least 99% of the samples at or below it.
        const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
        // Seven significant digits are plenty for timings.
        auto ms = [](double v) { return static_cast<float>(v); };
        // The rank counts from 1, hence the - 1 for the index: n = 150 gives 148.5, rounded up to
        // rank 149 and index 148. For small runs the 99th percentile equals the maximum, as with n
        // = 10, where 9.9 becomes rank 10.
        return JsonMap{{"count", static_cast<int64_t>(n)},
                       {"mean_ms", ms(sum / static_cast<double>(n))},
                       {"median_ms", ms(median)},
                       {"p99_ms", ms(samples_[std::max<size_t>(rank, 1) - 1])},
                       {"max_ms", ms(samples_.back())}};
    }

  private:
    std::vector<double> samples_;
};

// Runs f once and drops its result, so callers hand results out through captured variables. The
// steady clock keeps adjustments of the system time out of the figures.
template <class F>
double timeMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The summary is taken by value so that the generator's extra figures can be merged into a private
// copy before printing.
void printStats(const Options& o, JsonMap summary, const JsonMap& extra) {
    for (const auto& [k, v] : extra.entries()) summary.set(k, v);
    // With --stats, the --json flag changes the form of this one summary, not of the items, which
    // are not printed at all.
    if (o.json) {
        JsonMap out{{"generator", o.generator}};
        for (const auto& [k, v] : summary.entries()) out.set(k, v);
        std::cout << Utilities::ConvertToJsonString(out, false) << '\n';
        return;
    }
    std::cout << o.generator;
    for (const auto& [k, v] : summary.entries())
        std::cout << "  " << k << ' ' << Utilities::ConvertToJsonString(v, false);
    std::cout << '\n';
}

// Serves both the full grid and the puzzle, where open cells stay in the output as 0.
JsonList gridJson(const Orvane::SudokuGenerator::SudokuBoard::Grid& g) {
    JsonList rows;
    for (const auto& row : g) {
        JsonList cells;
        for (int v : row) cells.emplace_back(v);
        rows.emplace_back(std::move(cells));
    }
    return rows;
}

int runSudoku(const Options& o) {
    using Orvane::SudokuGenerator::MatrixUtils;
    using Orvane::SudokuGenerator::SudokuBoard;
    // The difficulty is passed through this static and not as an argument, so it must be set
    // before the first board is made.
    GameHelper::DIFICULTAD = o.difficulty;
    Timings timings;
    for (long long i = 0; i < o.count; ++i) {
        // With --seed 5 the third item, i = 2, uses seed 7. Seeding anew for each item means the
        // random state does not depend on how much the previous items consumed.
        const uint32_t seed = o.seed + static_cast<uint32_t>(i);
        engine::Random::seed(seed);
        // Empty at first so that the board can be constructed inside the timed lambda and still be
        // there for printing afterwards.
        std::optional<SudokuBoard> board;
        SudokuBoard::Grid puzzle{};
        timings.add(timeMs([&] {
            board.emplace();
            puzzle = board->GetPuzzle();
        }));
        // Skips the formatting work but not the timing above, which has already been recorded.
        if (o.stats) continue;
        int givens = 0;
        for (const auto& row : puzzle)
            for (int v : row) givens += v != 0;
        if (o.json) {
            std::cout << Utilities::ConvertToJsonString(
                             JsonMap{{"seed", static_cast<int64_t>(seed)},
                                     {"difficulty", o.difficulty},
                                     {"grid", gridJson(board->Board())},
                                     {"puzzle", gridJson(puzzle)},
                                     {"givens", givens}},
                             false)
                      << '\n';
        } else {
            std::cout << "# sudoku seed " << seed << " difficulty " << o.difficulty << "\ngrid\n"
                      << board->ToString() << "puzzle (" << givens << " givens, 0 = open)\n"
                      << MatrixUtils::MatrixToString(puzzle) << '\n';
        }
    }
    if (o.stats) printStats(o, timings.summary(), {});
    return 0;
}

// The edge's dynamic type decides. A null edge or any other kind of edge makes the cast yield null
// and counts as no wall.
bool isWall(const MazeCell* cell, MazeDirection d) {
    return dynamic_cast<const MazeWall*>(cell->GetEdge(d)) != nullptr;
}

// North at the top: row z = height - 1 is printed first.
std::string mazeText(const Maze& maze) {
    const int w = maze.size.x, h = maze.size.z;
    std::string out;
    // Each row takes two lines, its north edges and then its west edges, at three characters per
    // cell. Inner walls are thus asked for from one side only; the last cell's east edge closes
    // the line. A 13 x 10 maze prints 21 lines of 40 characters.
    for (int z = h - 1; z >= 0; --z) {
        for (int x = 0; x < w; ++x)
            out += isWall(maze.GetCell({x, z}), MazeDirection::North) ? "+--" : "+  ";
        out += "+\n";
        for (int x = 0; x < w; ++x)
            out += isWall(maze.GetCell({x, z}), MazeDirection::West) ? "|  " : "   ";
        out += isWall(maze.GetCell({w - 1, z}), MazeDirection::East) ? "|\n" : " \n";
    }
    // The bottom border is the one line the loop leaves out, since it draws only the north side of
    // each row.
    for (int x = 0; x < w; ++x)
        out += isWall(maze.GetCell({x, 0}), MazeDirection::South) ? "+--" : "+  ";
    out += "+\n";
    return out;
}

// cells[z][x]: the cell's walled sides, from "NESW".
JsonList mazeJson(const Maze& maze) {
    // Rows start at z = 0, the southern one, so they run opposite to the printed maze.
    JsonList rows;
    for (int z = 0; z < maze.size.z; ++z) {
        JsonList row;
        for (int x = 0; x < maze.size.x; ++x) {
            std::string walls;
            for (int d = 0; d < MazeDirections::Count; ++d)
                if (isWall(maze.GetCell({x, z}), static_cast<MazeDirection>(d))) walls += "NESW"[d];
            row.emplace_back(walls);
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

// One world and one set of templates serve every item, so their set-up is not part of any timing.
// Creating the maze object is also left out; only Generate is measured.
int runMaze(const Options& o) {
    engine::World world(engine::World::Options{});
    const MazeTemplates templates = createBareMazeTemplates(world);
    Timings timings;
    for (long long i = 0; i < o.count; ++i) {
        const uint32_t seed = o.seed + static_cast<uint32_t>(i);
        engine::Random::seed(seed);
        Maze* maze = createMaze(world, templates, o.mazeSize);
        timings.add(timeMs([&] { maze->Generate(); }));
        if (!o.stats) {
            if (o.json) {
                std::cout << Utilities::ConvertToJsonString(
                                 JsonMap{{"seed", static_cast<int64_t>(seed)},
                                         {"width", maze->size.x},
                                         {"height", maze->size.z},
                                         {"cells", mazeJson(*maze)}},
                                 false)
                          << '\n';
            } else {
                std::cout << "# maze seed " << seed << ' ' << maze->size.x << 'x' << maze->size.z
                          << '\n'
                          << mazeText(*maze) << '\n';
            }
        }
        // Must stay after the printing, which still reads the maze. Deletion and the zero-length
        // frame fall outside the timed part.
        maze->Delete();
        world.frame(0);
    }
    if (o.stats) {
        // A million cells make five million objects: what that costs in memory shows here.
        rusage usage{};
        // On Linux ru_maxrss is in kilobytes, so 512000 prints as 500. It is the peak of the whole
        // process, so with several items it reflects the largest footprint of the run, not a mean.
        getrusage(RUSAGE_SELF, &usage);
        printStats(o, timings.summary(),
                   JsonMap{{"peak_memory_mb", static_cast<float>(usage.ru_maxrss / 1024.0)}});
    }
    return 0;
}

// An item can fail by yielding no board. Failures are counted and the loop goes on, so one bad
// seed does not end a long run.
int runWordSearch(const Options& o) {
    Timings timings;
    double attempts = 0, placed = 0;
    long long failures = 0;
    for (long long i = 0; i < o.count; ++i) {
        const uint32_t seed = o.seed + static_cast<uint32_t>(i);
        // A fresh copy per item, so only the seed differs between them and the shared options stay
        // unchanged.
        WordSearch::BoardConfig cfg = o.board;
        cfg.seed = seed;
        WordSearch::BoardCreator::Stats stats;
        std::optional<WordSearch::Board> board;
        timings.add(timeMs([&] { board = WordSearch::BoardCreator::GenerateBoard(cfg, &stats); }));
        // Attempts are added for failed items too, while placed words count only when there is a
        // board. Both totals must be updated before the --stats skip below.
        attempts += stats.attempts;
        if (board) {
            placed += static_cast<double>(board->usedWords.size());
        } else {
            ++failures;
        }
        if (o.stats) continue;
        if (o.json) {
            JsonMap out{{"seed", static_cast<int64_t>(seed)}, {"attempts", stats.attempts}};
            out.set("board", board ? JsonValue(WordSearch::Utilities::BoardToJson(*board))
                                   : JsonValue("null"));
            std::cout << Utilities::ConvertToJsonString(out, false) << '\n';
            continue;
        }
        std::cout << "# wordsearch seed " << seed << ' ' << cfg.rowSize << 'x' << cfg.columnSize
                  << ", " << stats.attempts << " attempts\n";
        if (!board) {
            std::cout << "no board (the fill found no letter)\n\n";
            continue;
        }
        for (const auto& row : board->boardCharacters)
            std::cout << Utilities::ToUtf8(std::u16string(row.begin(), row.end())) << '\n';
        // The number placed can be lower than the number asked for, so both are shown.
        std::cout << board->usedWords.size() << " of " << cfg.words.size() << " words placed\n";
        for (const auto& p : board->wordPlacements)
            std::cout << "  " << Utilities::ToUtf8(p.word) << " at " << p.startingPosition.row
                      << '-' << p.startingPosition.col << " step " << p.verticalDirection << ','
                      << p.horizontalDirection << '\n';
        std::cout << '\n';
    }
    if (o.stats) {
        const double n = static_cast<double>(o.count);
        // The two means have different bases: attempts are divided by all items, placed words by
        // the successful ones. Four items with one failure and 24 words placed give 8. The lower
        // bound of 1 avoids 0 / 0 when every item failed.
        printStats(
            o, timings.summary(),
            JsonMap{{"mean_attempts", static_cast<float>(attempts / n)},
                    {"mean_words_placed", static_cast<float>(placed / std::max(1.0, n - failures))},
                    {"failures", failures}});
    }
    // A partial failure still returns 0. Since count is at least 1, the comparison cannot hold for
    // an empty run.
    return failures == o.count ? 1 : 0;
}

}  // namespace

// All arguments are checked by parse before any generator starts, so wrong usage costs no work and
// prints nothing to stdout.
int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    // Diagnostics go to stderr, so stdout stays clean for pipes.
    engine::Log::setSink([](engine::LogLevel level, std::string_view text) {
        std::cerr << engine::toString(level) << ": " << text << '\n';
    });
    if (o.generator == "sudoku") return runSudoku(o);
    if (o.generator == "maze") return runMaze(o);
    // No test is needed here, because parse has already rejected every other name.
    return runWordSearch(o);
}

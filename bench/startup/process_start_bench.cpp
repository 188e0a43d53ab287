// Process start to a written first frame: the game run as a child would run it for a screenshot
// (`mindora --headless --frames 1 --screenshot`), beside the floor program (floor_frame: SDL's
// software renderer, one PNG drawn, the screenshot written) run in turn with it, so each row's
// `x_floor` counter is a ratio measured under the same load. Wall time, spawn to exit. The game
// keeps rasterised art and composed pictures on disk between runs: each scene has a `cold` row
// (that cache emptied before every run, as on a first start) and a `warm` row (filled by the run
// before, as on every later start).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kOut = "/tmp/mindora_process_start_" + std::to_string(getpid()) + ".png";
const std::string kCache = "/tmp/mindora_process_start_" + std::to_string(getpid()) + "_cache";

// The bench's environment with the game's cache folder pointed at kCache.
std::vector<char*>& childEnvironment() {
    static std::vector<std::string> vars;
    static std::vector<char*> env;
    if (env.empty()) {
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "MINDORA_CACHE_DIR=", 18) != 0) vars.emplace_back(*e);
        vars.push_back("MINDORA_CACHE_DIR=" + kCache);
        for (auto& v : vars) env.push_back(v.data());
        env.push_back(nullptr);
    }
    return env;
}

void emptyCache() {
    std::error_code ec;
    std::filesystem::remove_all(kCache, ec);
}

// Seconds from spawn to exit, or -1 when the program failed.
double runOnce(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), childEnvironment().data());
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

std::string screen(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

enum class Cache { Cold, Warm };

// Runs the program each iteration and reports its median as `median_ms`. A game's row runs the
// floor program (`floor`) just before each of its own runs, so `x_floor`, the ratio of the two
// medians, sees the same load even while the machine's load moves during the bench.
void measure(benchmark::State& state, const std::vector<std::string>& args,
             const std::vector<std::string>& floor, Cache cache = Cache::Warm) {
    std::vector<double> times, floors;
    emptyCache();
    if (!floor.empty() && cache == Cache::Warm && runOnce(args) < 0) {
        state.SkipWithError("the program failed");
        return;
    }
    for (auto _ : state) {
        if (!floor.empty()) {
            const double f = runOnce(floor);
            if (f < 0) {
                state.SkipWithError("the floor program failed");
                return;
            }
            floors.push_back(f);
        }
        if (cache == Cache::Cold) emptyCache();
        const double s = runOnce(args);
        if (s < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(s);
        times.push_back(s);
    }
    const double median = medianOf(times);
    state.counters["median_ms"] = median * 1000;
    if (!floors.empty()) state.counters["x_floor"] = median / medianOf(floors);
}

void registerAll() {
    const int screens[][2] = {{1280, 720}, {2560, 1600}};
    const char* const scenes[] = {
        "MainMenu",     "ParentalScreen", "Game1_Guess",  "Game2_WordSearch", "Game3_Concentration",
        "Game4_Sudoku", "Game5_Memory",   "Game6_Find",   "Game7_Shapes",     "Game8_Puzzle",
        "Game9_Maze",   "Game10_Memory2", "Game11_Mines", "Game12_Cup"};
    for (const auto& s : screens) {
        const int w = s[0], h = s[1];
        const std::string size = screen(w, h);
        const std::vector<std::string> floor = {MINDORA_FLOOR_FRAME, MINDORA_FLOOR_PICTURE, kOut,
                                                std::to_string(w), std::to_string(h)};
        benchmark::RegisterBenchmark(("BM_ProcessFirstFrame/floor/" + size).c_str(),
                                     [=](benchmark::State& st) { measure(st, floor, {}); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        for (const char* scene : scenes)
            for (const Cache cache : {Cache::Cold, Cache::Warm}) {
                const std::string name = "BM_ProcessFirstFrame/" + std::string(scene) + "/d3/" +
                                         size + (cache == Cache::Cold ? "/cold" : "/warm");
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [=](benchmark::State& st) {
                        measure(st,
                                {MINDORA_APP, "--headless", "--frames", "1", "--difficulty", "3",
                                 "--scene", scene, "--window", size, "--screenshot", kOut},
                                floor, cache);
                    })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(5);
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(kOut.c_str());
    emptyCache();
    return 0;
}

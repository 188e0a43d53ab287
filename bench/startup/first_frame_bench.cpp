// First frame of a scene from a cold start: each iteration forks a fresh copy of this process
// (no asset loaded, no scene built), which installs the decoders, builds the scene, runs one
// frame and draws it into a software surface, as the headless app does before its screenshot.
// The time is measured in the child, so the fork itself is not counted; so is the child's peak
// memory, which at 2560 x 1600 is the memory figure of a large screen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#include "shell/shell_scenes.h"
#include "tools/scenes/tool_scenes.h"

using namespace engine;

namespace {

struct ChildResult {
    double seconds = -1;
    double cpuSeconds = 0;  // the child's own processor time: steadier on a loaded machine
    double peakMB = 0;
};

double processorSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

ChildResult firstFrameInChild(const std::string& scene, int difficulty, int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = processorSeconds();
        Log::setQuiet(true);
        registerShellScenes();
        registerToolScenes();
        platform::sdl::installImageCodec();
        platform::sdl::installOffscreenRendering();
        // As the app: art made when first drawn; no disk cache, so this is a first start.
        TextureLibrary::global().setDeferredArt(true);
        SceneRunner::Options o;
        o.difficulty = difficulty;
        o.screenSize = {static_cast<float>(width), static_cast<float>(height)};
        ChildResult r;
        {
            SceneRunner runner(o);
            AudioSystem::installRecorder(runner.world());
            if (runner.load(scene)) {
                runner.frame();
                auto target = makeOffscreenRenderer(width, height);
                if (target) {
                    Display& display = *runner.world().system<Display>();
                    display.setTextMeasurer(&target->textMeasurer());
                    display.drawWith(runner.world(), *target);
                    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
                                    .count();
                    r.cpuSeconds = processorSeconds() - cpu0;
                }
            }
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            r.peakMB = static_cast<double>(u.ru_maxrss) / 1024.0;
        }
        [[maybe_unused]] ssize_t n = write(fds[1], &r, sizeof r);
        _exit(0);
    }
    close(fds[1]);
    ChildResult r;
    if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = {};
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

void run(benchmark::State& state, const std::string& scene, int difficulty, int width, int height) {
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        const ChildResult r = firstFrameInChild(scene, difficulty, width, height);
        if (r.seconds < 0) {
            state.SkipWithError("the scene did not start");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMB);
        cpu += r.cpuSeconds;
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
}

void BM_FirstFrameMainMenu(benchmark::State& s) {
    run(s, "MainMenu", 1, 1280, 720);
}
void BM_FirstFrameMemoryHard(benchmark::State& s) {
    run(s, "Game5_Memory", 3, 1280, 720);
}
void BM_FirstFrameMazeHard(benchmark::State& s) {
    run(s, "Game9_Maze", 3, 1280, 720);
}
void BM_FirstFrameAssetGallery(benchmark::State& s) {
    run(s, "AssetGallery", 1, 1280, 720);
}
void BM_FirstFrameMainMenu2560(benchmark::State& s) {
    run(s, "MainMenu", 1, 2560, 1600);
}
void BM_FirstFrameMemoryHard2560(benchmark::State& s) {
    run(s, "Game5_Memory", 3, 2560, 1600);
}
void BM_FirstFrameAssetGallery2560(benchmark::State& s) {
    run(s, "AssetGallery", 1, 2560, 1600);
}

#define FIRST_FRAME(fn) BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
FIRST_FRAME(BM_FirstFrameMainMenu);
FIRST_FRAME(BM_FirstFrameMemoryHard);
FIRST_FRAME(BM_FirstFrameMazeHard);
FIRST_FRAME(BM_FirstFrameAssetGallery);
FIRST_FRAME(BM_FirstFrameMainMenu2560);
FIRST_FRAME(BM_FirstFrameMemoryHard2560);
FIRST_FRAME(BM_FirstFrameAssetGallery2560);

// Every game scene at each difficulty, on a 1280 x 720 and a 2560 x 1600 screen: the time of
// each, and the peak memory of the large screen (BM_FirstFrame/Game5_Memory/d1/2560x1600).
void registerGameScenes() {
    const char* const scenes[] = {"Game1_Guess",    "Game2_WordSearch", "Game3_Concentration",
                                  "Game4_Sudoku",   "Game5_Memory",     "Game6_Find",
                                  "Game7_Shapes",   "Game8_Puzzle",     "Game9_Maze",
                                  "Game10_Memory2", "Game11_Mines",     "Game12_Cup"};
    const int screens[][2] = {{1280, 720}, {2560, 1600}};
    for (const auto& screen : screens)
        for (const char* scene : scenes)
            for (int d = 1; d <= 3; ++d) {
                const std::string name = std::string("BM_FirstFrame/") + scene + "/d" +
                                         std::to_string(d) + "/" + std::to_string(screen[0]) + "x" +
                                         std::to_string(screen[1]);
                const int w = screen[0], h = screen[1];
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [scene, d, w, h](benchmark::State& st) { run(st, scene, d, w, h); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(5);
            }
}

}  // namespace

int main(int argc, char** argv) {
    registerGameScenes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

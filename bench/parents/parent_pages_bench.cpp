// Cost of the parents' "Play" page on a heavy 90 days: 40 rounds a day (a start and an end
// line each, 7,200 lines, about 800 KB), read, summed, trimmed and shown.
#include <benchmark/benchmark.h>

#include "engine/core/files.h"
#include "engine/testing/scene_runner.h"
#include "shell/parent_pages.h"
#include "shell/play_statistics.h"
#include "shell/shell_scenes.h"

namespace {

constexpr double kDay = 86'400'000;
constexpr double kNow = 1.8e12;

std::string ninetyDays() {
    std::string text;
    for (int day = 0; day < 90; ++day)
        for (int k = 0; k < 40; ++k) {
            const double at = kNow - day * kDay - k * 600'000.0;
            const int game = 1 + (day + k) % 12;
            text += play_stats::startLine(at - 120'000, game, 1 + k % 3) + "\n";
            text += play_stats::endLine(
                        at, game, 1 + k % 3,
                        k % 4 ? play_stats::Outcome::Win : play_stats::Outcome::Left, 120) +
                    "\n";
        }
    return text;
}

void BM_ParseNinetyDays(benchmark::State& state) {
    const std::string text = ninetyDays();
    for (auto _ : state) benchmark::DoNotOptimize(play_stats::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseNinetyDays)->Unit(benchmark::kMillisecond);

void BM_SummarizeWeek(benchmark::State& state) {
    const play_stats::Contents c = play_stats::parse(ninetyDays());
    for (auto _ : state) benchmark::DoNotOptimize(play_stats::summarize(c.rounds, kNow));
}
BENCHMARK(BM_SummarizeWeek)->Unit(benchmark::kMicrosecond);

void BM_TrimNothingToDrop(benchmark::State& state) {
    const std::string text = ninetyDays();
    for (auto _ : state) benchmark::DoNotOptimize(play_stats::keepRecent(text, kNow));
}
BENCHMARK(BM_TrimNothingToDrop)->Unit(benchmark::kMillisecond);

// Opening the page: the file read from disk, summed and written into its labels and bars.
void BM_OpenPlayPage(benchmark::State& state) {
    registerShellScenes();
    engine::SceneRunner runner;
    runner.clock().set(kNow);
    runner.world().settings().setInt("GDPR_ACCEPTED", 1);
    engine::writeFileAtomically(runner.dataDir() / play_stats::kFileName, ninetyDays());
    runner.load("ParentalScreen");
    runner.frame();
    auto* page = runner.component<PlayPage>("Canvas/PlayPage");
    for (auto _ : state) page->refresh();
}
BENCHMARK(BM_OpenPlayPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

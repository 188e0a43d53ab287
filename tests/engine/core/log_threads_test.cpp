// The log read on the main thread while worker threads write to it (clean under the thread
// sanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

namespace {

// Whether a snapshot is whole: every line is one a worker wrote, complete, and each worker's
// lines are there in the order it wrote them, with none missing before its last.
::testing::AssertionResult isWholeSnapshot(const std::vector<LogLine>& lines, int workers) {
    std::vector<int> next(static_cast<size_t>(workers), 0);
    for (const LogLine& l : lines) {
        int w = -1, i = -1;
        char tail = 0;
        if (std::sscanf(l.text.c_str(), "[AsyncTask] worker %d line %d%c", &w, &i, &tail) != 2 ||
            w < 0 || w >= workers)
            return ::testing::AssertionFailure() << "a line no worker wrote: " << l.text;
        if (i != next[static_cast<size_t>(w)])
            return ::testing::AssertionFailure()
                   << "worker " << w << ": line " << i << " where " << next[w] << " was due";
        ++next[static_cast<size_t>(w)];
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// The workers write half their lines, wait for the main thread to look, then write the rest
// while it goes on reading: every snapshot, the one at the pause and those taken during the
// writing, is whole.
TEST(LogThreadsTest, CapturedIsASnapshotWhileWorkersLog) {
    Log::setQuiet(true);
    Log::clearCaptured();
    constexpr int kWorkers = 3, kLines = 2000;
    std::atomic<bool> go{false}, looked{false};
    std::atomic<int> paused{0}, finished{0};
    std::vector<std::thread> workers;
    // However the test ends, the workers are let go and joined.
    struct Join {
        std::atomic<bool>& looked;
        std::vector<std::thread>& threads;
        ~Join() {
            looked = true;
            for (auto& t : threads)
                if (t.joinable()) t.join();
        }
    } join{looked, workers};
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kLines; ++i) {
                if (i == kLines / 2) {
                    paused.fetch_add(1);
                    while (!looked.load()) std::this_thread::yield();
                }
                Log::error("[AsyncTask] worker ", w, " line ", i);
            }
            finished.fetch_add(1);
        });
    go = true;
    // What the dump and the runner do: walk every line while the workers go on.
    std::vector<LogLine> lines;
    while (paused.load() < kWorkers) {
        lines = Log::captured();
        ASSERT_TRUE(isWholeSnapshot(lines, kWorkers));
        std::this_thread::yield();
    }
    lines = Log::captured();
    EXPECT_EQ(lines.size(), static_cast<size_t>(kWorkers * kLines / 2)) << "all paused at half";
    EXPECT_TRUE(isWholeSnapshot(lines, kWorkers));
    looked = true;
    while (finished.load() < kWorkers) {
        lines = Log::captured();
        ASSERT_TRUE(isWholeSnapshot(lines, kWorkers));
        std::this_thread::yield();
    }
    lines = Log::captured();
    EXPECT_EQ(lines.size(), static_cast<size_t>(kWorkers * kLines));
    EXPECT_TRUE(isWholeSnapshot(lines, kWorkers));
    EXPECT_EQ(Log::errorCount(), static_cast<size_t>(kWorkers * kLines));
    Log::setQuiet(false);
}

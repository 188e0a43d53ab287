// The log read on the main thread while worker threads write to it (clean under the thread
// sanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/log.h"

using namespace engine;

TEST(LogThreadsTest, CapturedIsASnapshotWhileWorkersLog) {
    Log::setQuiet(true);
    Log::clearCaptured();
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&go, w] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 2000; ++i) Log::error("[AsyncTask] worker ", w, " line ", i);
        });
    go = true;
    // What the dump and the runner do: walk every line while the workers go on.
    size_t reads = 0;
    for (;;) {
        size_t n = 0;
        for (const LogLine& l : Log::captured()) n += l.text.empty() ? 0 : 1;
        ++reads;
        if (n == 6000) break;
        std::this_thread::yield();
    }
    for (auto& t : workers) t.join();
    const std::vector<LogLine> lines = Log::captured();
    EXPECT_EQ(lines.size(), 6000u);
    EXPECT_EQ(Log::errorCount(), 6000u);
    EXPECT_GT(reads, 0u);
    Log::setQuiet(false);
}

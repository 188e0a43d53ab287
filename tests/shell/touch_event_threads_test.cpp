// Touch event subscription lists stay consistent under concurrent adds and removes.
#include <gtest/gtest.h>

#include <thread>

#include "shell/touch_script.h"

namespace {
struct Sink {
    int hits = 0;
    void on(SendObject&) { ++hits; }
};
}  // namespace

TEST(TouchEventThreadsTest, ConcurrentAddAndRemoveLoseNoUpdate) {
    TouchEvent event;
    constexpr int kThreads = 4, kRounds = 300;
    std::vector<Sink> sinks(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                event.add(&sinks[t], &Sink::on);
                if (i % 2 == 1) event.remove(&sinks[t], &Sink::on);
            }
        });
    }
    // The main thread dispatches from snapshots meanwhile.
    SendObject args{engine::Vec2{}, 0};
    for (int i = 0; i < 200; ++i) event.invoke(args);
    for (auto& th : threads) th.join();
    EXPECT_EQ(event.size(), static_cast<size_t>(kThreads * kRounds / 2));
}

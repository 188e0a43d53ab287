// A short burst of work shared between the calling thread and a few helpers.
#pragma once

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

// How many threads, the caller among them, such a burst is shared between: up to four.
inline int sideBySideThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

// Runs `work` on the calling thread and on up to `threads - 1` helpers at once, and returns
// when every one has. `work` takes its pieces from a shared counter, so a helper that cannot
// start (or a build without threads) only leaves more of them to the caller.
template <class Work>
void runSideBySide(int threads, const Work& work) {
    std::vector<std::thread> helpers;
#ifndef MINDORA_NO_THREADS
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(std::cref(work));
        } catch (const std::system_error&) {
            break;
        }
    }
#else
    (void)threads;
#endif
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace engine

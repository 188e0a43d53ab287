// Array shuffles: the draws they make and an even spread over permutations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "engine/testing/scene_runner.h"
#include "shell/game_helper.h"

using engine::Rng;

// Pins down both shuffles by counting generator draws, replaying them by hand and tallying
// results. RandomizeArray takes no generator, so its draws are read from the world's shared one,
// which is why a SceneRunner is alive in the tests that call it; Shuffle uses the generator it is
// handed.
TEST(ShuffleTest, RandomizeArrayDrawsForEveryIndexAndShuffleSkipsTheLast) {
    engine::SceneRunner runner;
    Rng& shared = runner.world().random();
    for (int n : {0, 1, 2, 5}) {
        std::vector<int> a(n);
        std::iota(a.begin(), a.end(), 0);
        const auto before = shared.draws();
        GameHelper::RandomizeArray(a);
        EXPECT_EQ(shared.draws() - before, static_cast<uint64_t>(n)) << "n=" << n;
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(n);
        std::iota(expected.begin(), expected.end(), 0);
        // Sorting must give back 0 to n-1, which shows that no element was lost or doubled.
        EXPECT_EQ(sorted, expected);

        Rng g(9);
        GameHelper::Shuffle(a, g);
        EXPECT_EQ(g.draws(), static_cast<uint64_t>(n > 1 ? n - 1 : 0)) << "n=" << n;
    }
}

TEST(ShuffleTest, ShuffleMatchesItsDrawsExactly) {
    // Replaying the same generator by hand gives the same permutation.
    std::vector<char> a = {'a', 'b', 'c', 'd', 'e'};
    Rng g(123), replay(123);
    GameHelper::Shuffle(a, g);
    std::vector<char> b = {'a', 'b', 'c', 'd', 'e'};
    // Step i swaps with a position from i up to, but not including, 5. At i = 3 the choice is 3 or
    // 4, and the last position has nothing left to choose, hence four draws for five elements.
    for (int i = 0; i < 4; ++i) std::swap(b[i], b[replay.range(i, 5)]);
    EXPECT_EQ(a, b);
}

TEST(ShuffleTest, EveryPermutationIsAboutEquallyLikely) {
    engine::SceneRunner runner;
    Rng g(77);
    std::map<std::vector<int>, int> seenR, seenS;
    const int trials = 24000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> a = {0, 1, 2, 3};
        GameHelper::RandomizeArray(a);
        ++seenR[a];
        std::vector<int> b = {0, 1, 2, 3};
        GameHelper::Shuffle(b, g);
        ++seenS[b];
    }
    for (const auto* seen : {&seenR, &seenS}) {
        // Four elements have 4! = 24 orders, so each one must turn up at least once.
        ASSERT_EQ(seen->size(), 24u);
        for (const auto& [perm, count] : *seen) {
            EXPECT_GT(count, 800);  // expected 1000 each; 6 sigma is about 190
            EXPECT_LT(count, 1200);
        }
    }
}

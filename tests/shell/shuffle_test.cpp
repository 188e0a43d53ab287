// Array shuffles: the draws they make and an even spread over permutations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>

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

// A shuffle is a permutation of what it was given, repeats included, and draws only from the
// caller's generator; a seed gives one permutation every time, so a seeded run replays.
TEST(ShuffleTest, ShuffleIsASeededPermutationOfItsInput) {
    engine::SceneRunner runner;
    const Rng& shared = runner.world().random();
    for (const std::string input : {"", "a", "ab", "abcde", "aabbbc", "zzzzzz", "hgfedcba"}) {
        SCOPED_TRACE(input);
        std::vector<char> a(input.begin(), input.end());
        const auto sharedBefore = shared.draws();
        Rng g(123), again(123);
        GameHelper::Shuffle(a, g);
        EXPECT_EQ(shared.draws(), sharedBefore) << "the shared generator is left alone";
        std::vector<char> sortedIn(input.begin(), input.end()), sortedOut = a;
        std::sort(sortedIn.begin(), sortedIn.end());
        std::sort(sortedOut.begin(), sortedOut.end());
        EXPECT_EQ(sortedOut, sortedIn);
        std::vector<char> b(input.begin(), input.end());
        GameHelper::Shuffle(b, again);
        EXPECT_EQ(a, b);
    }
    // Recorded once: a different permutation for this seed changes the boards and decks that
    // every recorded script and seeded run replays.
    std::vector<char> a = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    Rng g(123);
    GameHelper::Shuffle(a, g);
    EXPECT_EQ(std::string(a.begin(), a.end()), "gcbdehaf");
    // Other seeds give other orders: of ten seeds, no two agree on eight letters.
    std::set<std::vector<char>> orders;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::vector<char> c = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
        Rng r(seed);
        orders.insert(GameHelper::Shuffle(c, r));
    }
    EXPECT_EQ(orders.size(), 10u);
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

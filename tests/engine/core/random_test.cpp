// Random ranges: integer ranges exclude the upper bound, float ranges include both ends.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/core/random.h"

using engine::Rng;

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    Rng rng(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = rng.range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(rng.range(5, 5), 5);
    EXPECT_EQ(rng.range(5, 2), 5);
    // The full int span does not overflow.
    const int big = rng.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(big, INT32_MAX);
}

// Saved games and generated boards depend on the exact draws: every span maps a raw draw as
// the plain 64-bit rejection-and-remainder formula does.
TEST(RandomTest, IntegerRangeMatchesTheWideFormulaForEverySpan) {
    const struct {
        int a, b;
    } spans[] = {{0, 1},         {0, 2},         {0, 3},          {-1, 3},
                 {0, 4},         {0, 7},         {1, 1000},       {-5, 1 << 20},
                 {0, INT32_MAX}, {INT32_MIN, 0}, {-3, INT32_MAX}, {INT32_MIN, INT32_MAX}};
    for (const auto& s : spans) {
        SCOPED_TRACE(::testing::Message() << s.a << ".." << s.b);
        Rng rng(99), raw(99);
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(s.b) - s.a);
        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        for (int i = 0; i < 500; ++i) {
            uint64_t r;
            do {
                r = raw.next();
            } while (r >= limit);
            ASSERT_EQ(rng.range(s.a, s.b), static_cast<int>(s.a + static_cast<int64_t>(r % span)));
        }
    }
}

TEST(RandomTest, FloatRangeStaysInsideAndReachesBothEnds) {
    Rng rng(11);
    for (int i = 0; i < 100000; ++i) {
        const float v = rng.range(-2.5f, 7.25f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 7.25f);
        const float u = rng.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Both ends come from the extreme raw draws (each about once in 16 million draws).
    EXPECT_EQ(Rng::rangeFromRaw(-2.5f, 7.25f, 0), -2.5f);
    EXPECT_EQ(Rng::rangeFromRaw(-2.5f, 7.25f, UINT32_MAX), 7.25f);
    EXPECT_EQ(Rng::unitFromRaw(UINT32_MAX), 1.0f);
    EXPECT_EQ(Rng::rangeFromRaw(0.1f, 0.3f, UINT32_MAX), 0.3f);
}

TEST(RandomTest, ASeedReplaysTheSameDraws) {
    Rng a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    a.seed(42);
    Rng c(42);
    EXPECT_EQ(a.range(0.0f, 1.0f), c.range(0.0f, 1.0f));
    EXPECT_EQ(a.draws(), 1u);
}

// Saved boards and replays rest on the raw draws being the standard Mersenne Twister's, for a
// seed given at construction or later, across the refills of its state.
TEST(RandomTest, RawDrawsAreTheStandardMersenneTwisters) {
    for (uint32_t seed : {1u, 5489u, 42u, UINT32_MAX}) {
        SCOPED_TRACE(seed);
        Rng made(seed), reseeded(7);
        reseeded.range(0, 10);
        reseeded.seed(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 2000; ++i) {
            const uint32_t want = static_cast<uint32_t>(standard());
            ASSERT_EQ(made.next(), want) << "draw " << i;
            ASSERT_EQ(reseeded.next(), want) << "draw " << i;
        }
    }
    // The standard's own check: the 10000th draw from the default seed.
    Rng byDefault;
    for (int i = 1; i < 10000; ++i) byDefault.next();
    EXPECT_EQ(byDefault.next(), 4123659995u);
}

// Range mapping of the random generators.
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {

uint32_t Rng::next() {
    ++draws_;
    return static_cast<uint32_t>(engine_());
}

int Rng::range(int a, int b) {
    if (b <= a) return a;
    // At most 2^32 - 1 (INT_MIN to INT_MAX), so 32-bit division serves: it is several times
    // quicker than 64-bit, and generators draw once per cell.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // A power of two divides 2^32: no draw is rejected and the remainder is the low bits (the
    // same results as below, without its two divisions).
    if ((span & (span - 1)) == 0)
        return static_cast<int>(a + static_cast<int64_t>(next() & (span - 1)));
    // Rejection keeps the draw unbiased; the limit is the largest multiple of span that fits
    // in 2^32 (2^32 mod span is (2^32 - span) mod span, which 32 bits hold).
    uint64_t r;
    if (span == 3) {
        // The maze's most common draw; a constant divisor needs no division instruction.
        constexpr uint64_t limit3 = (uint64_t{1} << 32) - ((0u - 3u) % 3u);
        do {
            r = next();
        } while (r >= limit3);
        return static_cast<int>(a + static_cast<int64_t>(static_cast<uint32_t>(r) % 3u));
    }
    const uint64_t limit = (uint64_t{1} << 32) - ((0u - span) % span);
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(static_cast<uint32_t>(r) % span));
}

float Rng::unitFromRaw(uint32_t raw) {
    // 2^24 + 1 evenly spaced values from 0 to 1 inclusive.
    constexpr uint64_t steps = (uint64_t{1} << 24) + 1;
    const uint64_t k = (static_cast<uint64_t>(raw) * steps) >> 32;
    return static_cast<float>(static_cast<double>(k) / static_cast<double>(uint64_t{1} << 24));
}

float Rng::rangeFromRaw(float a, float b, uint32_t raw) {
    const float t = unitFromRaw(raw);
    if (t >= 1.0f) return b;
    const float r = a + (b - a) * t;
    // Guard rounding so the result never leaves [min, max].
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

float Rng::value() { return unitFromRaw(next()); }

float Rng::range(float a, float b) { return rangeFromRaw(a, b, next()); }

Rng& Random::shared() {
    if (World* w = World::current()) return w->random();
    static Rng fallback;
    return fallback;
}
int Random::range(int a, int b) {
    return shared().range(a, b);
}
float Random::range(float a, float b) {
    return shared().range(a, b);
}
float Random::value() {
    return shared().value();
}
void Random::seed(uint32_t s) {
    shared().seed(s);
}

}  // namespace engine

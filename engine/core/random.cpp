// Range mapping of the random generators.
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {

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

// Seedable random generators: the shared one that games draw from, and private ones for effects.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A generator with the engine's range rules. The mapping from the Mersenne Twister's output to
// ranges is our own (not <random>'s distributions), so a seed gives the same draws everywhere.
class Rng {
  public:
    explicit Rng(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t s) {
        engine_.seed(s);
        draws_ = 0;
    }

    // Uniform integer in [a, b); returns a when b <= a.
    int range(int a, int b);
    // Uniform float in [a, b], both ends reachable.
    float range(float a, float b);
    // Uniform float in [0, 1], both ends reachable.
    float value();
    // Raw 32-bit draw.
    uint32_t next();

    // The mappings from one raw draw: to [0, 1] (0 maps to 0, the largest draw to 1) and to
    // [a, b] with both ends reachable.
    static float unitFromRaw(uint32_t raw);
    static float rangeFromRaw(float a, float b, uint32_t raw);

    // How many raw draws have been made since seeding (tests count a shuffle's draws with it).
    uint64_t draws() const { return draws_; }

  private:
    // std::mt19937 with its words held in 32 bits, not in uint_fast32_t (64 on this platform):
    // the same algorithm and draws, with half the state to refill every 624 draws.
    using Engine = std::mersenne_twister_engine<uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11,
                                                0xffffffffu, 7, 0x9d2c5680u, 15, 0xefc60000u, 18,
                                                1812433253u>;
    Engine engine_;
    uint64_t draws_ = 0;
};

inline uint32_t Rng::next() {
    ++draws_;
    return static_cast<uint32_t>(engine_());
}

// Inline: generators draw in their innermost loops.
inline int Rng::range(int a, int b) {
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

// The shared generator of the running world. Every game draw goes through here.
class Random {
  public:
    static int range(int a, int b);
    static float range(float a, float b);
    static float value();
    static void seed(uint32_t s);
    static Rng& shared();
};

}  // namespace engine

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
    std::mt19937 engine_;
    uint64_t draws_ = 0;
};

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

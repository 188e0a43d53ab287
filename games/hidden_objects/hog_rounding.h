// The rounding the hidden-object game counts and compares with: to the nearest integer, halves
// to the even one (so 1.5 and 2.5 both give 2).
#pragma once

#include <cmath>

namespace HiddenObjectGame {

inline long long roundHalfEven(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    const long long i = static_cast<long long>(f);
    if (d > 0.5) return i + 1;
    if (d < 0.5) return i;
    return i % 2 == 0 ? i : i + 1;
}

}  // namespace HiddenObjectGame

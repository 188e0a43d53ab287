// Included first in every file of the browser build: what its C++ library (libc++ 13) lacks
// and the code uses, namely the few std::ranges algorithms and floating-point
// from_chars/to_chars. It can go once the browser toolchain ships libc++ 15 or newer (floating
// to_chars since 14, from_chars for floats since 17; until then keep the charconv part).
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace std {

namespace ranges {

namespace __mindora {
struct identity {
    template <class T>
    constexpr T&& operator()(T&& t) const noexcept {
        return std::forward<T>(t);
    }
};
}  // namespace __mindora

template <class R, class Pred, class Proj = __mindora::identity>
constexpr bool any_of(R&& r, Pred pred, Proj proj = {}) {
    for (auto&& x : r)
        if (std::invoke(pred, std::invoke(proj, x))) return true;
    return false;
}

template <class R, class Pred, class Proj = __mindora::identity>
constexpr auto count_if(R&& r, Pred pred, Proj proj = {}) {
    typename std::iterator_traits<decltype(std::begin(r))>::difference_type n = 0;
    for (auto&& x : r)
        if (std::invoke(pred, std::invoke(proj, x))) ++n;
    return n;
}

template <class R, class T, class Proj = __mindora::identity>
constexpr auto find(R&& r, const T& value, Proj proj = {}) {
    auto it = std::begin(r);
    for (; it != std::end(r); ++it)
        if (std::invoke(proj, *it) == value) break;
    return it;
}

template <class R, class Pred, class Proj = __mindora::identity>
constexpr auto find_if(R&& r, Pred pred, Proj proj = {}) {
    auto it = std::begin(r);
    for (; it != std::end(r); ++it)
        if (std::invoke(pred, std::invoke(proj, *it))) break;
    return it;
}

template <class R, class Comp = std::less<>, class Proj = __mindora::identity>
constexpr auto min_element(R&& r, Comp comp = {}, Proj proj = {}) {
    auto best = std::begin(r);
    for (auto it = best; it != std::end(r); ++it)
        if (std::invoke(comp, std::invoke(proj, *it), std::invoke(proj, *best))) best = it;
    return best;
}

}  // namespace ranges

namespace __mindora_charconv {

template <class F>
from_chars_result parse(const char* first, const char* last, F& value) {
    // strtod wants a terminated string and takes what from_chars does not ("0x", "inf", a
    // leading '+' or spaces), so those are refused first.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !((*p >= '0' && *p <= '9') || *p == '.'))
        return {first, errc::invalid_argument};
    const std::string copy(first, last);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<F>::max()))
        return {stop, errc::result_out_of_range};
    value = static_cast<F>(v);
    return {stop, errc{}};
}

template <class F>
to_chars_result print(char* first, char* last, F value, int precision) {
    char buf[64];
    const int n =
        precision < 0
            ? std::snprintf(buf, sizeof buf, "%.*g", std::is_same_v<F, float> ? 9 : 17,
                            static_cast<double>(value))
            : std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (precision < 0) {
        // The shortest text that reads back the same, as to_chars without a precision gives.
        for (int digits = 1; digits <= (std::is_same_v<F, float> ? 9 : 17); ++digits) {
            char shorter[64];
            const int m =
                std::snprintf(shorter, sizeof shorter, "%.*g", digits, static_cast<double>(value));
            if (static_cast<F>(std::strtod(shorter, nullptr)) == value) {
                if (m > last - first) return {last, errc::value_too_large};
                std::copy(shorter, shorter + m, first);
                return {first + m, errc{}};
            }
        }
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::copy(buf, buf + n, first);
    return {first + n, errc{}};
}

}  // namespace __mindora_charconv

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return __mindora_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return __mindora_charconv::parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return __mindora_charconv::print(first, last, value, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return __mindora_charconv::print(first, last, value, -1);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format, int precision) {
    return __mindora_charconv::print(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format,
                                int precision) {
    return __mindora_charconv::print(first, last, value, precision);
}

}  // namespace std

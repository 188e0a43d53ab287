// Pixels written straight into an RGBA32 surface with SDL's software renderer's arithmetic.
#include "platform/sdl/soft_draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {

namespace {

// x / 255 rounded down, exact for every product of two bytes, in 16 bits.
inline unsigned div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Rounded towards minus infinity; b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// The cross product (b - a) x (c - a).
int cross(const SDL_Point& a, const SDL_Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether the edge a-b is a top or left edge, whose pixels the triangle owns.
bool topLeft(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Fixed-point coordinates up to this keep every edge product inside an int, as SDL computes them.
constexpr int kFixedLimit = 1 << 13;

// A triangle's edge functions as SDL's rasteriser sets them up: w0, w1, w2 are cross products
// at the middle of the bounding box's first pixel, stepped per pixel to the right and per row
// down; a pixel is in when each, plus a bias of -1 on edges that are not top-left, is >= 0.
struct Edges {
    int area = 0;  // |cross product of the corners|, the sum of w0, w1 and w2 at any pixel
    SDL_Rect box{};
    int row[3] = {}, stepX[3] = {}, stepY[3] = {}, bias[3] = {};
};

// False when SDL would draw nothing (flat, or outside the surface).
bool setUp(const SDL_Point d[3], const SoftSurface& target, Edges& e) {
    int area = cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return false;
    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    e.box = {minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    const SDL_Rect whole{0, 0, target.width, target.height};
    SDL_IntersectRect(&e.box, &whole, &e.box);
    if (e.box.w <= 0 || e.box.h <= 0) return false;
    const bool clockwise = area > 0;
    e.area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    const int stepX[3] = {(d[1].y - d[2].y) * 2, (d[2].y - d[0].y) * 2, (d[0].y - d[1].y) * 2};
    const int stepY[3] = {(d[2].x - d[1].x) * 2, (d[0].x - d[2].x) * 2, (d[1].x - d[0].x) * 2};
    const int px = e.box.x * 2 + 1, py = e.box.y * 2 + 1;  // the middle of the first pixel
    const int row[3] = {cross(d[1], d[2], px, py), cross(d[2], d[0], px, py),
                        cross(d[0], d[1], px, py)};
    const bool edge[3] = {topLeft(d[1], d[2], clockwise), topLeft(d[2], d[0], clockwise),
                          topLeft(d[0], d[1], clockwise)};
    for (int k = 0; k < 3; ++k) {
        e.stepX[k] = sign * stepX[k];
        e.stepY[k] = sign * stepY[k];
        e.row[k] = sign * row[k];
        e.bias[k] = edge[k] ? 0 : -1;
    }
    return true;
}

// Each row's run of pixels inside, solved from the edge functions rather than tested pixel by
// pixel: span(y, first, count) with the first pixel counted from the box's left edge and
// e.row holding that row's edge functions at the box's left edge.
template <class Span>
void forEachSpan(Edges& e, Span&& span) {
    for (int y = 0; y < e.box.h; ++y) {
        int64_t lo = 0, hi = e.box.w - 1;
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            const int64_t a = int64_t{e.row[k]} + e.bias[k];
            if (e.stepX[k] == 0) {
                if (a < 0) hi = -1;
            } else if (e.stepX[k] > 0) {
                lo = std::max(lo, ceilDiv(-a, e.stepX[k]));
            } else {
                hi = std::min(hi, floorDiv(a, -int64_t{e.stepX[k]}));
            }
        }
        if (lo <= hi) span(y, static_cast<int>(lo), static_cast<int>(hi - lo + 1));
        for (int k = 0; k < 3; ++k) e.row[k] += e.stepY[k];
    }
}

bool inRange(const SDL_Point d[3]) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(d[i].x) > kFixedLimit || std::abs(d[i].y) > kFixedLimit) return false;
    return true;
}

#if defined(__MMX__)
// n pixels of one colour blended over `d` as SDL's MMX blitter for 32-bit pixels with alpha
// blends them: each channel (s * alpha >> 8) + (d * (255 - alpha) >> 8), the alpha channel's
// own source times 255; alpha 0 leaves the pixel, 255 replaces it.
void blendColourRowMmx(uint8_t* d, int n, SDL_Color c) {
    if (c.a == 0) return;
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    if (c.a == 255) {
        for (int x = 0; x < n; ++x) std::memcpy(d + x * 4, px, 4);
        return;
    }
    const unsigned a = c.a, k = 255 - a;
    const unsigned top[4] = {(c.r * a) >> 8, (c.g * a) >> 8, (c.b * a) >> 8, (a * 255) >> 8};
    for (int x = 0; x < n; ++x, d += 4)
        for (int ch = 0; ch < 4; ++ch) {
            const unsigned v = top[ch] + ((d[ch] * k) >> 8);
            d[ch] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
}
#endif

}  // namespace

// A tint of 255 changes nothing, so every channel takes the same steps.
void blendTintedRow(const uint8_t* s, uint8_t* d, int n, SDL_Color tint) {
    int x = 0;
#if defined(__SSE2__)
    // Two pixels a register, 16 bits a channel.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i mod =
        _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto div = [&](__m128i v) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    // A texel of alpha 0 leaves the pixel as it is (255 - 0 times it, over 255); untinted, one of
    // alpha 255 replaces it. Sprites are mostly one or the other.
    const bool white = (tint.r & tint.g & tint.b & tint.a) == 255;
    constexpr uint64_t kAlphas = 0xff000000ff000000ull;
    for (; x + 2 <= n; x += 2, s += 8, d += 8) {
        uint64_t two;
        std::memcpy(&two, s, 8);
        if ((two & kAlphas) == 0) continue;
        if (white && (two & kAlphas) == kAlphas) {
            std::memcpy(d, s, 8);
            continue;
        }
        const __m128i src =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), zero);
        const __m128i dst =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
        const __m128i v = div(_mm_mullo_epi16(src, mod));
        // Each pixel's alpha in its four lanes; 255 in the alpha lane keeps the alpha itself.
        __m128i a = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i times =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
        const __m128i colour = div(_mm_mullo_epi16(v, times));
        const __m128i under = div(_mm_mullo_epi16(_mm_sub_epi16(full, a), dst));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d),
                         _mm_packus_epi16(_mm_add_epi16(colour, under), zero));
    }
#endif
    for (; x < n; ++x, s += 4, d += 4) {
        const unsigned a = div255(s[3] * unsigned{tint.a}), k = 255 - a;
        const unsigned r = div255(div255(s[0] * unsigned{tint.r}) * a);
        const unsigned g = div255(div255(s[1] * unsigned{tint.g}) * a);
        const unsigned b = div255(div255(s[2] * unsigned{tint.b}) * a);
        d[0] = static_cast<uint8_t>(r + div255(k * d[0]));
        d[1] = static_cast<uint8_t>(g + div255(k * d[1]));
        d[2] = static_cast<uint8_t>(b + div255(k * d[2]));
        d[3] = static_cast<uint8_t>(a + div255(k * d[3]));
    }
}

// SDL divides two 64-bit sums per pixel for the texel; here the texel follows by stepping
// quotient and remainder along the run: the same integers, without the divisions.
bool blitTriangle(const engine::Image& texture, const SDL_Point sIn[3], const SDL_Point d[3],
                  SDL_Color tint, const SoftSurface& target, std::vector<uint8_t>& scratch) {
    if (!inRange(d)) return false;
    // Texel coordinates reach their maximum at the far edge: SDL takes one off there.
    SDL_Point s[3] = {sIn[0], sIn[1], sIn[2]};
    {
        const int minX = std::min({s[0].x, s[1].x, s[2].x}),
                  maxX = std::max({s[0].x, s[1].x, s[2].x});
        const int minY = std::min({s[0].y, s[1].y, s[2].y}),
                  maxY = std::max({s[0].y, s[1].y, s[2].y});
        for (SDL_Point& p : s) {
            if (maxX > minX && p.x == maxX) --p.x;
            if (maxY > minY && p.y == maxY) --p.y;
        }
    }
    for (const SDL_Point& p : s)
        if (p.x < 0 || p.y < 0 || p.x >= texture.width() || p.y >= texture.height()) return false;
    Edges e;
    if (!setUp(d, target, e)) return true;  // SDL draws nothing
    const int64_t area = e.area;
    // SDL multiplies these in an int: a product outside one is left to SDL.
    const int64_t baseX = int64_t{s[2].x} * area, baseY = int64_t{s[2].y} * area;
    if (baseX > std::numeric_limits<int>::max() || baseY > std::numeric_limits<int>::max())
        return false;
    const int64_t u0 = s[0].x - s[2].x, u1 = s[1].x - s[2].x;
    const int64_t v0 = s[0].y - s[2].y, v1 = s[1].y - s[2].y;
    // The texel sums and their step to the next pixel, divided by the area.
    const int64_t stepU = e.stepX[0] * u0 + e.stepX[1] * u1,
                  stepV = e.stepX[0] * v0 + e.stepX[1] * v1;
    const int64_t stepUq = floorDiv(stepU, area), stepUr = stepU - stepUq * area;
    const int64_t stepVq = floorDiv(stepV, area), stepVr = stepV - stepVq * area;

    const uint8_t* texels = texture.data();
    const size_t texPitch = static_cast<size_t>(texture.width()) * 4;
    uint8_t* origin = target.pixels + static_cast<size_t>(e.box.y) * target.pitch +
                      static_cast<size_t>(e.box.x) * 4;
    forEachSpan(e, [&](int y, int lo, int n) {
        scratch.resize(static_cast<size_t>(n) * 4);
        const int64_t w0 = e.row[0] + int64_t{lo} * e.stepX[0];
        const int64_t w1 = e.row[1] + int64_t{lo} * e.stepX[1];
        int64_t nu = w0 * u0 + w1 * u1 + baseX, nv = w0 * v0 + w1 * v1 + baseY;
        uint8_t* out = scratch.data();
        if (nu >= 0 && nv >= 0 && nu + (n - 1) * stepU >= 0 && nv + (n - 1) * stepV >= 0) {
            // Every sum in the run is >= 0: truncation is rounding down, which steps.
            int64_t qu = nu / area, ru = nu % area, qv = nv / area, rv = nv % area;
            for (int k = 0; k < n; ++k, out += 4) {
                std::memcpy(
                    out, texels + static_cast<size_t>(qv) * texPitch + static_cast<size_t>(qu) * 4,
                    4);
                qu += stepUq, ru += stepUr, qv += stepVq, rv += stepVr;
                if (ru >= area) ru -= area, ++qu;
                if (rv >= area) rv -= area, ++qv;
            }
        } else {
            // Not reached: inside the triangle the three edge functions are >= 0 and add up to
            // the area, so each sum is a weighted mean of texel corners inside the texture.
            for (int k = 0; k < n; ++k, out += 4, nu += stepU, nv += stepV) {
                const int64_t qu = std::clamp<int64_t>(nu / area, 0, texture.width() - 1);
                const int64_t qv = std::clamp<int64_t>(nv / area, 0, texture.height() - 1);
                std::memcpy(
                    out, texels + static_cast<size_t>(qv) * texPitch + static_cast<size_t>(qu) * 4,
                    4);
            }
        }
        blendTintedRow(scratch.data(),
                       origin + static_cast<size_t>(y) * target.pitch + static_cast<size_t>(lo) * 4,
                       n, tint);
    });
    return true;
}

// SDL fills the triangle into a cleared surface of its bounding box and blits that over the
// target with its blitter for 32-bit pixels with alpha: pixels outside stay as they are.
bool fillTriangle(const SDL_Point d[3], SDL_Color colour, const SoftSurface& target) {
#if defined(__MMX__)
    if (!inRange(d) || !SDL_HasMMX()) return false;
    Edges e;
    if (!setUp(d, target, e)) return true;  // SDL draws nothing
    uint8_t* origin = target.pixels + static_cast<size_t>(e.box.y) * target.pitch +
                      static_cast<size_t>(e.box.x) * 4;
    forEachSpan(e, [&](int y, int lo, int n) {
        blendColourRowMmx(
            origin + static_cast<size_t>(y) * target.pitch + static_cast<size_t>(lo) * 4, n,
            colour);
    });
    return true;
#else
    // Elsewhere SDL blends with another blitter, whose arithmetic this does not copy.
    (void)d, (void)colour, (void)target;
    return false;
#endif
}

}  // namespace platform::sdl

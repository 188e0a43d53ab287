// Jigsaw cuts drawn from signed distances: a square, knobs added, hollows taken away; one
// anti-aliased pixel at the outline and a white band inside it.
#include "games/cards/jigsaw_cut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/texture_library.h"

namespace jigsaw {

namespace {

using engine::Vec2;

// Knob shape, in place sides: a disc on a neck, reaching 0.24 past the edge (inside the margin).
constexpr float kKnobRadius = 0.12f;
constexpr float kKnobCentre = 0.12f;
constexpr float kNeckHalfWidth = 0.065f;
constexpr float kNeckLength = 0.1f;
constexpr float kEdgePixels = 2.5f;  // the white band along the cut
constexpr float kKnobReach = 0.32f;  // past the knob's far side, with room for the edge bands

// Which way the edge between two places bends: a fixed scramble of its position, so boards look
// varied but every run cuts the same pieces.
int bend(int a, int b, int salt) {
    uint32_t h = static_cast<uint32_t>(a * 73 + b * 151 + salt * 29 + 7) * 2654435761u;
    return (h >> 15) & 1u ? 1 : -1;
}

float sdBox(Vec2 p, Vec2 c, Vec2 half) {
    const float dx = std::fabs(p.x - c.x) - half.x, dy = std::fabs(p.y - c.y) - half.y;
    const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}

// The knob of the edge whose midpoint is `mid` and outward normal `n`, on side `dir` (+1 out).
float sdKnob(Vec2 p, Vec2 mid, Vec2 n, float dir) {
    const Vec2 c{mid.x + n.x * dir * kKnobCentre, mid.y + n.y * dir * kKnobCentre};
    // hypot as the C library works it out (exact squares, one rounding), without its call.
    const double dx = p.x - c.x, dy = p.y - c.y;
    const float disc = static_cast<float>(std::sqrt(dx * dx + dy * dy)) - kKnobRadius;
    const Vec2 neckCentre{mid.x + n.x * dir * kNeckLength * 0.5f,
                          mid.y + n.y * dir * kNeckLength * 0.5f};
    const Vec2 half = n.x != 0 ? Vec2{kNeckLength * 0.5f, kNeckHalfWidth}
                               : Vec2{kNeckHalfWidth, kNeckLength * 0.5f};
    return std::min(disc, sdBox(p, neckCentre, half));
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Edges edgesOf(int g, int n) {
    const int c = (n - 1) % g, r = (n - 1) / g;  // r from the top
    Edges e;
    // Vertical edge right of (r, c): +1 when its knob belongs to (r, c).
    if (c + 1 < g) e.right = bend(r, c, 1);
    if (c > 0) e.left = -bend(r, c - 1, 1);
    // Horizontal edge below (r, c).
    if (r + 1 < g) e.bottom = bend(r, c, 2);
    if (r > 0) e.top = -bend(r - 1, c, 2);
    return e;
}

namespace {

struct Side {
    int dir;
    Vec2 mid, normal;
};
using Sides = std::array<Side, 4>;

Sides sidesOf(const Edges& e) {
    return {{{e.top, {0.5f, 1}, {0, 1}},
             {e.right, {1, 0.5f}, {1, 0}},
             {e.bottom, {0.5f, 0}, {0, -1}},
             {e.left, {0, 0.5f}, {-1, 0}}}};
}

// A knob reaches 0.24 from its edge's midpoint: farther away it cannot move the outline, and
// the distance there only has to be right to well past the few pixels of an edge. Bit k: side
// k bends and p is near its midpoint.
unsigned nearMask(const Sides& sides, Vec2 p) {
    unsigned mask = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const Side& s = sides[k];
        if (s.dir != 0 && std::fabs(p.x - s.mid.x) < kKnobReach &&
            std::fabs(p.y - s.mid.y) < kKnobReach)
            mask |= 1u << k;
    }
    return mask;
}

// The distance with the knobs of the sides in `mask` (hollows first, then knobs).
float distanceWith(const Sides& sides, unsigned mask, Vec2 p) {
    float d = sdBox(p, {0.5f, 0.5f}, {0.5f, 0.5f});
    if (mask == 0) return d;
    for (unsigned k = 0; k < 4; ++k)
        if ((mask >> k & 1u) && sides[k].dir < 0)
            d = std::max(d, -sdKnob(p, sides[k].mid, sides[k].normal, -1));
    for (unsigned k = 0; k < 4; ++k)
        if ((mask >> k & 1u) && sides[k].dir > 0)
            d = std::min(d, sdKnob(p, sides[k].mid, sides[k].normal, 1));
    return d;
}

// Pixels are worked out in square tiles: a tile whose points all see the same knobs has a
// distance that changes no faster than the points move (every part is a true distance), so
// its centre's value, give or take the tile's half diagonal, tells whether the whole tile is
// clear of the outline's few pixels; only the tiles along the outline go pixel by pixel.
constexpr int kTile = 8;
constexpr float kSlackPixels = 0.05f;  // far above the rounding of a distance

// Whether coordinates a ≤ … ≤ b are all near m (1), none is (0) or some are (-1).
int nearAlong(float a, float b, float m) {
    const bool na = std::fabs(a - m) < kKnobReach, nb = std::fabs(b - m) < kKnobReach;
    if (na && nb) return 1;
    if (!na && !nb && (a - m < 0) == (b - m < 0)) return 0;
    return -1;
}

// The knobs every point of [x0, x1] × [y0, y1] is near (as nearMask), or -1 when they differ.
int tileMask(const Sides& sides, float x0, float x1, float y0, float y1) {
    unsigned mask = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const Side& s = sides[k];
        if (s.dir == 0) continue;
        const int ax = nearAlong(x0, x1, s.mid.x), ay = nearAlong(y0, y1, s.mid.y);
        if (ax == 0 || ay == 0) continue;
        if (ax < 0 || ay < 0) return -1;
        mask |= 1u << k;
    }
    return static_cast<int>(mask);
}

// The least and greatest distance over the tile [x0, x1] × [y0, y1] seeing the knobs `mask`.
void tileRange(const Sides& sides, unsigned mask, float x0, float x1, float y0, float y1, float& lo,
               float& hi) {
    const float d = distanceWith(sides, mask, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
    const float r = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) * 0.5f;
    lo = d - r, hi = d + r;
}

}  // namespace

float pieceDistance(const Edges& e, Vec2 p) {
    const Sides sides = sidesOf(e);
    return distanceWith(sides, nearMask(sides, p), p);
}

engine::Image cutPiece(const engine::Image& picture, int g, int n) {
    if (picture.empty() || g < 1 || n < 1 || n > g * g) return {};
    const float cell = static_cast<float>(picture.width()) / static_cast<float>(g);
    const int size = std::max(1, static_cast<int>(std::lround(cell * (1 + 2 * kTabMargin))));
    const float px = static_cast<float>(size) / (1 + 2 * kTabMargin);  // pixels per place side
    const int col = (n - 1) % g, row = (n - 1) / g;
    const Sides sides = sidesOf(edgesOf(g, n));
    engine::Image out(size, size);
    const float scaleX = static_cast<float>(picture.width()) / static_cast<float>(g);
    const float scaleY = static_cast<float>(picture.height()) / static_cast<float>(g);
    // Place coordinates and picture pixels of every column and row, worked out once.
    std::vector<float> xs(static_cast<size_t>(size)), ys(static_cast<size_t>(size));
    std::vector<int> sxs(static_cast<size_t>(size)), sys(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / px - kTabMargin;
        xs[static_cast<size_t>(i)] = x;
        sxs[static_cast<size_t>(i)] = std::clamp(
            static_cast<int>((static_cast<float>(col) + x) * scaleX), 0, picture.width() - 1);
        const float yDown = x;  // the same steps down from the top
        ys[static_cast<size_t>(i)] = 1 - yDown;
        sys[static_cast<size_t>(i)] = std::clamp(
            static_cast<int>((static_cast<float>(row) + yDown) * scaleY), 0, picture.height() - 1);
    }
    auto mixByte = [](uint8_t v, float white) {
        return toByte((static_cast<float>(v) / 255.0f) * (1 - white) + white);
    };
    // Inside the white band the picture's own bytes, as the mix with no white gives them.
    uint8_t plain[256];
    for (int v = 0; v < 256; ++v) plain[v] = mixByte(static_cast<uint8_t>(v), 0.0f);
    bool plainIsSame = true;
    for (int v = 0; v < 256; ++v) plainIsSame &= plain[v] == v;
    const size_t stride = static_cast<size_t>(picture.width()) * 4;
    const size_t outStride = static_cast<size_t>(size) * 4;
    // Fully transparent past half a pixel outside, the picture itself past the white band.
    const float clearFrom = 0.5f + kSlackPixels, plainTo = -(kEdgePixels + 0.5f) - kSlackPixels;
    for (int j0 = 0; j0 < size; j0 += kTile) {
        const int j1 = std::min(size, j0 + kTile);
        for (int i0 = 0; i0 < size; i0 += kTile) {
            const int i1 = std::min(size, i0 + kTile);
            const float x0 = xs[static_cast<size_t>(i0)], x1 = xs[static_cast<size_t>(i1 - 1)];
            const float y0 = ys[static_cast<size_t>(j1 - 1)], y1 = ys[static_cast<size_t>(j0)];
            const int mask = tileMask(sides, x0, x1, y0, y1);
            bool isPlain = false;
            if (mask >= 0) {
                float lo = 0, hi = 0;
                tileRange(sides, static_cast<unsigned>(mask), x0, x1, y0, y1, lo, hi);
                if (lo * px >= clearFrom) continue;
                isPlain = hi * px <= plainTo;
            }
            for (int j = j0; j < j1; ++j) {
                const uint8_t* src =
                    picture.data() + static_cast<size_t>(sys[static_cast<size_t>(j)]) * stride;
                uint8_t* dst =
                    out.data() + static_cast<size_t>(j) * outStride + static_cast<size_t>(i0) * 4;
                const float y = ys[static_cast<size_t>(j)];
                for (int i = i0; i < i1; ++i, dst += 4) {
                    const uint8_t* c = src + static_cast<size_t>(sxs[static_cast<size_t>(i)]) * 4;
                    if (isPlain) {
                        if (plainIsSame) {
                            std::memcpy(dst, c, 3);
                        } else {
                            dst[0] = plain[c[0]], dst[1] = plain[c[1]], dst[2] = plain[c[2]];
                        }
                        dst[3] = 255;
                        continue;
                    }
                    const Vec2 p{xs[static_cast<size_t>(i)], y};
                    const unsigned m = mask >= 0 ? static_cast<unsigned>(mask) : nearMask(sides, p);
                    const float d = distanceWith(sides, m, p) * px;  // pixels
                    const float alpha = 0.5f - d;
                    if (alpha <= 0) continue;
                    const float white = std::clamp(d + kEdgePixels + 0.5f, 0.0f, 1.0f) * 0.9f;
                    dst[0] = mixByte(c[0], white), dst[1] = mixByte(c[1], white);
                    dst[2] = mixByte(c[2], white), dst[3] = toByte(alpha);
                }
            }
        }
    }
    return out;
}

engine::Image cutOutline(int g, int size) {
    engine::Image out(std::max(1, size), std::max(1, size));
    if (g < 1 || size < 1) return out;
    const float px = static_cast<float>(size) / static_cast<float>(g);
    const float half = std::max(1.5f, px * 0.02f);  // half the line's width
    std::vector<Sides> sides(static_cast<size_t>(g) * static_cast<size_t>(g));
    for (int k = 0; k < g * g; ++k) sides[static_cast<size_t>(k)] = sidesOf(edgesOf(g, k + 1));
    std::vector<float> along(static_cast<size_t>(size));  // x, and yDown, of each pixel
    for (int i = 0; i < size; ++i)
        along[static_cast<size_t>(i)] = (static_cast<float>(i) + 0.5f) / px;
    auto cellOf = [g](float v) { return std::min(g - 1, static_cast<int>(v)); };
    // Knobs reach into the orthogonal neighbours only.
    const int around[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const float haloTo = half * 2.2f + 0.5f + kSlackPixels;
    for (int j0 = 0; j0 < size; j0 += kTile) {
        const int j1 = std::min(size, j0 + kTile);
        for (int i0 = 0; i0 < size; i0 += kTile) {
            const int i1 = std::min(size, i0 + kTile);
            const float xa = along[static_cast<size_t>(i0)],
                        xb = along[static_cast<size_t>(i1 - 1)];
            const float ya = along[static_cast<size_t>(j0)],
                        yb = along[static_cast<size_t>(j1 - 1)];
            const int r = cellOf(ya), c = cellOf(xa);
            if (r == cellOf(yb) && c == cellOf(xb)) {
                // One place's tile: clear when every neighbour's outline is past the halo.
                bool clear = true;
                for (const auto& a : around) {
                    const int rr = r + a[0], cc = c + a[1];
                    if (rr < 0 || cc < 0 || rr >= g || cc >= g) continue;
                    const Sides& s = sides[static_cast<size_t>(rr * g + cc)];
                    const float lx0 = xa - static_cast<float>(cc),
                                lx1 = xb - static_cast<float>(cc);
                    const float ly0 = 1 - (yb - static_cast<float>(rr)),
                                ly1 = 1 - (ya - static_cast<float>(rr));
                    const int mask = tileMask(s, lx0, lx1, ly0, ly1);
                    float lo = 0, hi = 0;
                    if (mask >= 0)
                        tileRange(s, static_cast<unsigned>(mask), lx0, lx1, ly0, ly1, lo, hi);
                    if (mask < 0 || (lo < 0 && hi > 0) ||
                        std::min(std::fabs(lo), std::fabs(hi)) * px < haloTo) {
                        clear = false;
                        break;
                    }
                }
                if (clear) continue;
            }
            for (int j = j0; j < j1; ++j) {
                const float yDown = along[static_cast<size_t>(j)];
                const int rj = cellOf(yDown);
                for (int i = i0; i < i1; ++i) {
                    const float x = along[static_cast<size_t>(i)];
                    const int ci = cellOf(x);
                    float d = 1e9f;
                    for (const auto& a : around) {
                        const int rr = rj + a[0], cc = ci + a[1];
                        if (rr < 0 || cc < 0 || rr >= g || cc >= g) continue;
                        const Sides& s = sides[static_cast<size_t>(rr * g + cc)];
                        const Vec2 local{x - static_cast<float>(cc),
                                         1 - (yDown - static_cast<float>(rr))};
                        d = std::min(d, std::fabs(distanceWith(s, nearMask(s, local), local)) * px);
                    }
                    const float line = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
                    const float halo = std::clamp(half * 2.2f + 0.5f - d, 0.0f, 1.0f) * 0.45f;
                    if (line <= 0 && halo <= 0) continue;
                    // White line on a soft dark halo, readable over light and dark pictures.
                    const float al = line + halo * (1 - line);
                    const float w = al > 0 ? line / al : 0;
                    out.set(i, j, {toByte(w), toByte(w), toByte(w), toByte(al)});
                }
            }
        }
    }
    return out;
}

namespace {

// The made textures and what each was last made from (a picture's pixels id, or the size).
struct Made {
    const engine::Texture* texture = nullptr;
    uint64_t from = 0;
};
std::map<std::string, Made>& madeTextures() {
    static std::map<std::string, Made> made;
    return made;
}

std::string pieceName(int g, int n) {
    return "jigsaw_" + std::to_string(g) + "_" + std::to_string(n);
}
std::string outlineName(int g) {
    return "jigsaw_outline_" + std::to_string(g);
}

// The made texture of `name`, emptied unless it was made from `from`.
const engine::Texture* reserve(const std::string& name, uint64_t from) {
    Made& m = madeTextures()[name];
    if (!m.texture || m.from != from) {
        m.texture = &engine::TextureLibrary::global().made(name, engine::Image());
        m.from = 0;  // no picture's id, no size: the next ask cuts it
    }
    return m.texture;
}

}  // namespace

const engine::Texture* reservedPieceTexture(const engine::Texture* picture, int g, int n) {
    return picture ? reserve(pieceName(g, n), picture->id) : nullptr;
}

const engine::Texture* reservedOutlineTexture(int g, int size) {
    return reserve(outlineName(g), static_cast<uint64_t>(size));
}

const engine::Texture* pieceTexture(const engine::Texture* picture, int g, int n) {
    if (!picture) return nullptr;
    const std::string name = pieceName(g, n);
    Made& m = madeTextures()[name];
    if (!m.texture || m.from != picture->id) {
        m.texture = &engine::TextureLibrary::global().made(name, cutPiece(picture->image, g, n));
        m.from = picture->id;
    }
    return m.texture;
}

const engine::Texture* outlineTexture(int g, int size) {
    const std::string name = outlineName(g);
    Made& m = madeTextures()[name];
    if (!m.texture || m.from != static_cast<uint64_t>(size)) {
        m.texture = &engine::TextureLibrary::global().made(name, cutOutline(g, size));
        m.from = static_cast<uint64_t>(size);
    }
    return m.texture;
}

}  // namespace jigsaw

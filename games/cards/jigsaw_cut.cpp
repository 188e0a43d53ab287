// Jigsaw cuts drawn from signed distances: a square, knobs added, hollows taken away; one
// anti-aliased pixel at the outline and a white band inside it.
#include "games/cards/jigsaw_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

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
    const float disc = std::hypot(p.x - c.x, p.y - c.y) - kKnobRadius;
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

float pieceDistance(const Edges& e, Vec2 p) {
    struct Side {
        int dir;
        Vec2 mid, normal;
    };
    const Side sides[] = {{e.top, {0.5f, 1}, {0, 1}},
                          {e.right, {1, 0.5f}, {1, 0}},
                          {e.bottom, {0.5f, 0}, {0, -1}},
                          {e.left, {0, 0.5f}, {-1, 0}}};
    float d = sdBox(p, {0.5f, 0.5f}, {0.5f, 0.5f});
    // A knob reaches 0.24 from its edge's midpoint: farther away it cannot move the outline, and
    // the distance there only has to be right to well past the few pixels of an edge.
    auto near = [&p](const Side& s) {
        return std::fabs(p.x - s.mid.x) < kKnobReach && std::fabs(p.y - s.mid.y) < kKnobReach;
    };
    for (const Side& s : sides)
        if (s.dir < 0 && near(s)) d = std::max(d, -sdKnob(p, s.mid, s.normal, -1));
    for (const Side& s : sides)
        if (s.dir > 0 && near(s)) d = std::min(d, sdKnob(p, s.mid, s.normal, 1));
    return d;
}

engine::Image cutPiece(const engine::Image& picture, int g, int n) {
    if (picture.empty() || g < 1 || n < 1 || n > g * g) return {};
    const float cell = static_cast<float>(picture.width()) / static_cast<float>(g);
    const int size = std::max(1, static_cast<int>(std::lround(cell * (1 + 2 * kTabMargin))));
    const float px = static_cast<float>(size) / (1 + 2 * kTabMargin);  // pixels per place side
    const int col = (n - 1) % g, row = (n - 1) / g;
    const Edges e = edgesOf(g, n);
    engine::Image out(size, size);
    const float scaleX = static_cast<float>(picture.width()) / static_cast<float>(g);
    const float scaleY = static_cast<float>(picture.height()) / static_cast<float>(g);
    for (int j = 0; j < size; ++j) {
        const float yDown = (static_cast<float>(j) + 0.5f) / px - kTabMargin;  // 0 at the top
        for (int i = 0; i < size; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) / px - kTabMargin;
            const float d = pieceDistance(e, {x, 1 - yDown}) * px;  // pixels
            const float alpha = 0.5f - d;
            if (alpha <= 0) continue;
            const int sx = std::clamp(static_cast<int>((static_cast<float>(col) + x) * scaleX), 0,
                                      picture.width() - 1);
            const int sy = std::clamp(static_cast<int>((static_cast<float>(row) + yDown) * scaleY),
                                      0, picture.height() - 1);
            const engine::Rgba8 c = picture.at(sx, sy);
            const float white = std::clamp(d + kEdgePixels + 0.5f, 0.0f, 1.0f) * 0.9f;
            auto mix = [white](uint8_t v) {
                return toByte((static_cast<float>(v) / 255.0f) * (1 - white) + white);
            };
            out.set(i, j, {mix(c.r), mix(c.g), mix(c.b), toByte(alpha)});
        }
    }
    return out;
}

engine::Image cutOutline(int g, int size) {
    engine::Image out(std::max(1, size), std::max(1, size));
    if (g < 1 || size < 1) return out;
    const float px = static_cast<float>(size) / static_cast<float>(g);
    const float half = std::max(1.5f, px * 0.02f);  // half the line's width
    for (int j = 0; j < size; ++j) {
        const float yDown = (static_cast<float>(j) + 0.5f) / px;
        const int r = std::min(g - 1, static_cast<int>(yDown));
        for (int i = 0; i < size; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) / px;
            const int c = std::min(g - 1, static_cast<int>(x));
            // Knobs reach into the orthogonal neighbours only.
            float d = 1e9f;
            const int around[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& a : around) {
                const int rr = r + a[0], cc = c + a[1];
                if (rr < 0 || cc < 0 || rr >= g || cc >= g) continue;
                const Edges e = edgesOf(g, rr * g + cc + 1);
                const Vec2 local{x - static_cast<float>(cc), 1 - (yDown - static_cast<float>(rr))};
                d = std::min(d, std::fabs(pieceDistance(e, local)) * px);
            }
            const float line = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
            const float halo = std::clamp(half * 2.2f + 0.5f - d, 0.0f, 1.0f) * 0.45f;
            if (line <= 0 && halo <= 0) continue;
            // White line on a soft dark halo, readable over light and dark pictures.
            const float a = line + halo * (1 - line);
            const float w = a > 0 ? line / a : 0;
            out.set(i, j, {toByte(w), toByte(w), toByte(w), toByte(a)});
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

}  // namespace

const engine::Texture* pieceTexture(const engine::Texture* picture, int g, int n) {
    if (!picture) return nullptr;
    const std::string name = "jigsaw_" + std::to_string(g) + "_" + std::to_string(n);
    Made& m = madeTextures()[name];
    if (!m.texture || m.from != picture->id) {
        m.texture = &engine::TextureLibrary::global().made(name, cutPiece(picture->image, g, n));
        m.from = picture->id;
    }
    return m.texture;
}

const engine::Texture* outlineTexture(int g, int size) {
    const std::string name = "jigsaw_outline_" + std::to_string(g);
    Made& m = madeTextures()[name];
    if (!m.texture || m.from != static_cast<uint64_t>(size)) {
        m.texture = &engine::TextureLibrary::global().made(name, cutOutline(g, size));
        m.from = static_cast<uint64_t>(size);
    }
    return m.texture;
}

}  // namespace jigsaw

// Triangle lists for the drawing interface: plain, sliced (nine-patch) and partly filled quads.
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace engine::mesh {

namespace {

// Appends shapes to a mesh as indexed triangles, without touching what the mesh already holds.
// Sliced pictures and strip fills are cut into rectangles that end up as quads, while radial fills
// build their own fan of triangles. Partial fills look up texture coordinates by position in the
// full rectangle, so the picture is uncovered rather than squeezed.
Vec2 uvAt(Rect r, Rect uv, Vec2 p) {
    const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + uv.width * tx, uv.y + uv.height * ty};
}

// The point where a ray from the centre of `r` at `angle` (radians) leaves the rectangle.
Vec2 edgePoint(Rect r, float angle) {
    // The nearer of the vertical and horizontal sides along the ray wins; a direction component
    // near zero never reaches its sides and would divide by zero. In the unit square, angle 0
    // gives t = 0.5 and the point (1, 0.5).
    const Vec2 c = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e30f;
    if (std::fabs(dx) > 1e-7f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-7f) t = std::min(t, hh / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void addQuad(Mesh& m, const std::array<Vec2, 4>& c, Rect uv, Color color) {
    // Indices count from the start of the whole mesh, so the base is taken before the corners are
    // pushed.
    const int base = static_cast<int>(m.vertices.size());
    m.vertices.push_back({c[0], {uv.x, uv.y}, color});
    m.vertices.push_back({c[1], {uv.x + uv.width, uv.y}, color});
    m.vertices.push_back({c[2], {uv.x + uv.width, uv.y + uv.height}, color});
    m.vertices.push_back({c[3], {uv.x, uv.y + uv.height}, color});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + i);
}

void addRect(Mesh& m, Rect r, Rect uv, Color color) {
    // Empty patches vanish here, which addSliced() relies on for zero borders and a used-up
    // centre.
    if (r.width <= 0 || r.height <= 0) return;
    addQuad(m,
            {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height},
             Vec2{r.x, r.y + r.height}},
            uv, color);
}

void addSliced(Mesh& m, Rect r, Rect uv, Borders b, Borders ub, bool fillCenter, Color color) {
    // Shrink borders that would overlap, keeping their ratio.
    const float sx = b.left + b.right;
    if (sx > r.width && sx > 0) {
        // Borders 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
        // column is empty. The texture borders are not scaled, so the corners still show their
        // whole part of the picture.
        const float k = std::max(0.0f, r.width) / sx;
        b.left *= k;
        b.right *= k;
    }
    const float sy = b.bottom + b.top;
    if (sy > r.height && sy > 0) {
        const float k = std::max(0.0f, r.height) / sy;
        b.bottom *= k;
        b.top *= k;
    }
    const float xs[4] = {r.x, r.x + b.left, r.x + r.width - b.right, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.bottom, r.y + r.height - b.top, r.y + r.height};
    const float us[4] = {uv.x, uv.x + ub.left, uv.x + uv.width - ub.right, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + ub.bottom, uv.y + uv.height - ub.top, uv.y + uv.height};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            addRect(m, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                    {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
        }
    }
}

void addFilled(Mesh& m, Rect r, Rect uv, FillMethod method, FillOrigin origin, float amount,
               bool clockwise, Color color) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect part = r;
        if (method == FillMethod::Horizontal) {
            part.width = r.width * amount;
            if (origin == 1) part.x = r.x + r.width - part.width;
        } else {
            part.height = r.height * amount;
            if (origin == 1) part.y = r.y + r.height - part.height;
        }
        // Filling 0.25 from the right of a rectangle 100 wide at x = 0 gives a part from 75 to
        // 100, which shows the last quarter of uv.
        const Vec2 a = uvAt(r, uv, part.min()), b = uvAt(r, uv, part.max());
        addRect(m, part, {a.x, a.y, b.x - a.x, b.y - a.y}, color);
        return;
    }
    // Radial: a fan around the centre from the start direction, through every corner the
    // sweep passes, to the end direction. Angles are taken in the rectangle's own 0..1
    // square, so a quarter always ends on a side's middle whatever the rectangle's shape.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    // An origin out of range is clamped here, while the strips above treat anything but 1 as 0.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = 2 * kPi * amount;
    const Rect unit{0, 0, 1, 1};
    std::vector<float> angles{start};
    std::vector<float> between;
    // Corners must be fan points, or the rim would cut straight across them. Clockwise from the
    // top with amount 0.5, the upper-right corner lies at pi/4 and the lower-right at 3pi/4 of a
    // sweep of pi; the other two lie beyond it.
    for (float ca : {kPi / 4, 3 * kPi / 4, -3 * kPi / 4, -kPi / 4}) {
        // How far the corner lies from the start, measured in the sweep's direction.
        float d = std::fmod((ca - start) * dir, 2 * kPi);
        // fmod keeps the sign of its first argument, so a corner behind the start is moved a full
        // turn ahead.
        if (d < 0) d += 2 * kPi;
        // The margins leave out a corner that coincides with either end of the sweep, which would
        // add a triangle without area.
        if (d > 1e-6f && d < sweep - 1e-6f) between.push_back(d);
    }
    // The fan needs its points in sweep order, whereas the corners were visited in a fixed order.
    std::sort(between.begin(), between.end());
    for (float d : between) angles.push_back(start + d * dir);
    angles.push_back(start + sweep * dir);

    auto toRect = [&](Vec2 u) { return Vec2{r.x + u.x * r.width, r.y + u.y * r.height}; };
    const int base = static_cast<int>(m.vertices.size());
    const Vec2 c = r.center();
    m.vertices.push_back({c, uvAt(r, uv, c), color});
    for (float a : angles) {
        const Vec2 p = toRect(edgePoint(unit, a));
        m.vertices.push_back({p, uvAt(r, uv, p), color});
    }
    // The centre sits at base and the rim points follow from base + 1, so n angles make n - 1
    // triangles. A full sweep repeats the start point at its end, which closes the fan.
    for (size_t i = 1; i < angles.size(); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + static_cast<int>(i));
        m.indices.push_back(base + static_cast<int>(i) + 1);
    }
}

void transformPositions(Mesh& m, size_t first, const std::function<Vec2(Vec2)>& f) {
    // Passing the vertex count taken before a shape was added moves that shape alone.
    for (size_t i = first; i < m.vertices.size(); ++i)
        m.vertices[i].position = f(m.vertices[i].position);
}

}  // namespace engine::mesh

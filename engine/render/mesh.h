// Triangle lists for the drawing interface: plain, sliced (nine-patch) and partly filled quads.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
};

// Borders of a sliced picture: left, bottom, right, top.
struct Borders {
    float left = 0, bottom = 0, right = 0, top = 0;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

namespace mesh {

// A quad from its corners (lower-left, lower-right, upper-right, upper-left) and the part of
// the texture it shows.
void addQuad(Mesh& m, const std::array<Vec2, 4>& corners, Rect uv, Color color);
void addRect(Mesh& m, Rect r, Rect uv, Color color);
// Nine patches: the borders keep their size, the edges stretch along one axis and the centre
// along both. Borders that do not fit the rectangle shrink in proportion.
void addSliced(Mesh& m, Rect r, Rect uv, Borders border, Borders uvBorder, bool fillCenter,
               Color color);
// The part `amount` (0..1) of the rectangle: a strip from one side, or a sweep around the
// centre for Radial360 (clockwise or not, starting at `origin`).
void addFilled(Mesh& m, Rect r, Rect uv, FillMethod method, FillOrigin origin, float amount,
               bool clockwise, Color color);

// Applies `f` to the positions of the vertices from `first` on.
void transformPositions(Mesh& m, size_t first, const std::function<Vec2(Vec2)>& f);

}  // namespace mesh

}  // namespace engine

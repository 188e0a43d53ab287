// Jigsaw-shaped pieces: the knobs of every place of a g × g board, the pieces cut from a picture
// (knobs and hollows that fit their neighbours exactly) and the board's outline of the cuts.
#pragma once

#include "engine/assets/image.h"
#include "engine/core/math.h"

namespace engine {
struct Texture;
}

namespace jigsaw {

// Room around a piece's square for its knobs, as a share of a place's side, on every side.
inline constexpr float kTabMargin = 0.25f;

// Per edge of a place: +1 a knob out, -1 a hollow in, 0 flat (the board's border).
struct Edges {
    int top = 0, right = 0, bottom = 0, left = 0;
};
// Place n (1 … g², row by row from the upper left). A knob of one place is the hollow of its
// neighbour across that edge.
Edges edgesOf(int g, int n);

// Signed distance from p to the piece's outline, in place sides; negative inside. The place is
// the unit square, y up.
float pieceDistance(const Edges& e, engine::Vec2 p);

// The piece of place n cut from `picture`, with the margin for knobs on every side (so its
// texture covers the place grown by kTabMargin) and a white edge along the cut.
engine::Image cutPiece(const engine::Image& picture, int g, int n);
// White lines along every cut of a g × g board, on a transparent size × size image.
engine::Image cutOutline(int g, int size);

// The same as textures of the global library, named "jigsaw_<g>_<n>" and "jigsaw_outline_<g>";
// a piece is cut again only when the picture (its pixels) changed since the last cut.
const engine::Texture* pieceTexture(const engine::Texture* picture, int g, int n);
const engine::Texture* outlineTexture(int g, int size);
// The same textures without cutting them now: one already cut from these pixels (or at this
// size) as it is, any other emptied (an empty texture draws nothing) until pieceTexture or
// outlineTexture is next asked for it, which cuts it into the same Texture.
const engine::Texture* reservedPieceTexture(const engine::Texture* picture, int g, int n);
const engine::Texture* reservedOutlineTexture(int g, int size);

}  // namespace jigsaw

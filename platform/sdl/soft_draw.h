// Pixels written straight into an RGBA32 surface with the arithmetic SDL's software renderer
// uses, in loops the compiler can make fast (platform-internal).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/assets/image.h"

namespace platform::sdl {

// A surface's pixels: RGBA bytes, `pitch` bytes a row.
struct SoftSurface {
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
};

// n pixels of `s` times `tint`, blended over `d` as SDL's generic blitter and its triangle
// filler do it: source channels times the tint, the colour times its alpha, then over the
// destination; every division by 255 rounded down.
void blendTintedRow(const uint8_t* s, uint8_t* d, int n, SDL_Color tint);

// One textured triangle of one colour, blended over `target` with the pixels SDL's software
// renderer gives it: `d` in its fixed point (pixel corners times two, y down), `s` texel
// corners of `texture` as SDL takes them from the texture coordinates. The same pixels are
// covered and the same texels read; only the triangle's spans are visited rather than every
// pixel of its bounding box. False, with nothing drawn, for a triangle outside the ranges this
// was written for (larger than 4096 pixels, texels outside the texture): SDL draws it then.
bool blitTriangle(const engine::Image& texture, const SDL_Point s[3], const SDL_Point d[3],
                  SDL_Color tint, const SoftSurface& target, std::vector<uint8_t>& scratch);

// One triangle of one colour without a texture, blended over `target` as SDL's software
// renderer blends it; the same ranges as blitTriangle, and false where SDL blends with a
// blitter other than the one copied here (it picks by processor).
bool fillTriangle(const SDL_Point d[3], SDL_Color colour, const SoftSurface& target);

}  // namespace platform::sdl

// CPU image operations.
#include "engine/assets/image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace engine {

namespace {

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul premul(const uint8_t* p) {
    // The pixel (200, 100, 0, 51) has a = 0.2 and becomes (40, 20, 0, 0.2).
    const float a = p[3] / 255.0f;
    return {p[0] * a, p[1] * a, p[2] * a, a};
}

// Bilinear sample in premultiplied space, so transparent neighbours do not darken edges.
Premul sample(const Image& img, float fx, float fy) {
    const int w = img.width(), h = img.height();
    // The image must not be empty, or the upper bound falls below the lower one; both callers
    // check first. Clamping repeats the edge texels for positions up to half a texel outside.
    fx = std::clamp(fx, 0.0f, static_cast<float>(w - 1));
    fy = std::clamp(fy, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // On the last column or row the neighbour is the same texel again, which keeps the read inside
    // the buffer.
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - x0, ty = fy - y0;
    const uint8_t* d = img.data();
    auto px = [&](int x, int y) { return premul(d + (static_cast<size_t>(y) * w + x) * 4); };
    const Premul a = px(x0, y0), b = px(x1, y0), c = px(x0, y1), e = px(x1, y1);
    auto lerp2 = [&](float p, float q, float r, float s) {
        return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
    };
    return {lerp2(a.r, b.r, c.r, e.r), lerp2(a.g, b.g, c.g, e.g), lerp2(a.b, b.b, c.b, e.b),
            lerp2(a.a, b.a, c.a, e.a)};
}

// Whether the four texels a bilinear sample at (fx, fy) reads are all fully transparent.
bool clearAround(const Image& img, float fx, float fy) {
    // The clamping and the choice of texels must stay the same as in sample(), or drawing would
    // skip pixels that do show.
    const int w = img.width(), h = img.height();
    fx = std::clamp(fx, 0.0f, static_cast<float>(w - 1));
    fy = std::clamp(fy, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const uint8_t* d = img.data();
    auto alpha = [&](int x, int y) { return d[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    return (alpha(x0, y0) | alpha(x1, y0) | alpha(x0, y1) | alpha(x1, y1)) == 0;
}

uint8_t toByte(float v) {
    // Adding a half before the cast rounds to the nearest value: 127.6 becomes 128. The clamp
    // keeps the cast in range.
    return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

void blendPremul(uint8_t* d, const Premul& s) {
    if (s.a <= 0) return;
    const float da = d[3] / 255.0f;
    // Source over destination. Half-transparent white, 127.5 with a = 0.5, over opaque black gives
    // outA = 1 and a channel of 127.5, stored as 128. Over a clear pixel da is 0, so 127.5 / 0.5
    // gives back 255 and the source colour is kept.
    const float outA = s.a + da * (1 - s.a);
    if (outA <= 0) return;
    for (int k = 0; k < 3; ++k) {
        const float sc = k == 0 ? s.r : k == 1 ? s.g : s.b;
        d[k] = toByte((sc + d[k] * da * (1 - s.a)) / outA);
    }
    d[3] = toByte(outA * 255.0f);
}

}  // namespace

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
    // The buffer starts transparent black; only another colour needs a pass.
    if (!(fill == Rgba8{0, 0, 0, 0})) this->fill(fill);
}

Rgba8 Image::at(int x, int y) const {
    // Reading outside the image gives transparent black, and set() and blend() ignore such
    // positions, so callers may run over the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Image::blend(int x, int y, Rgba8 c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The two opacities multiply: alpha 0.5 with c.a 128 gives about 0.25. Multiplying the colour
    // by the result below puts it in the form blendPremul expects.
    const float a = std::clamp(alpha, 0.0f, 1.0f) * c.a / 255.0f;
    blendPremul(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4],
                {c.r * a, c.g * a, c.b * a, a});
}

void Image::fill(Rgba8 c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r, pixels_[i + 1] = c.g, pixels_[i + 2] = c.b, pixels_[i + 3] = c.a;
    }
}

Image Image::crop(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    // Both ends are clamped separately, so the result can be smaller than asked: on an image 10
    // wide, x = -3 and w = 5 give columns 0 to 2, two pixels wide.
    const int x1 = std::clamp(x + w, 0, width_), y1 = std::clamp(y + h, 0, height_);
    // Nothing inside: an empty image, not rows of zero width (copying into those would index
    // an empty buffer).
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    for (int row = 0; row < out.height_; ++row)
        std::copy_n(&pixels_[(static_cast<size_t>(y0 + row) * width_ + x0) * 4],
                    static_cast<size_t>(out.width_) * 4,
                    &out.pixels_[static_cast<size_t>(row) * out.width_ * 4]);
    return out;
}

Image Image::scaled(int w, int h) const {
    Image out(w, h);
    // An empty source gives a clear image of the requested size.
    if (empty() || out.empty()) return out;
    const float sx = static_cast<float>(width_) / w, sy = static_cast<float>(height_) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps pixel centres to pixel centres. Going from 100 columns to 10, sx is 10 and x =
            // 0 lands at 4.5, halfway between columns 4 and 5.
            const Premul s = sample(*this, (x + 0.5f) * sx - 0.5f, (y + 0.5f) * sy - 0.5f);
            uint8_t* d = &out.pixels_[(static_cast<size_t>(y) * w + x) * 4];
            // Dividing by alpha restores straight colour. A clear sample keeps the zeros the new
            // image starts with, avoiding 0 / 0.
            if (s.a > 0) {
                d[0] = toByte(s.r / s.a), d[1] = toByte(s.g / s.a), d[2] = toByte(s.b / s.a);
            }
            d[3] = toByte(s.a * 255.0f);
        }
    return out;
}

void Image::drawImage(const Image& src, float x, float y, float w, float h, float opacity) {
    drawImageRows(src, x, y, w, h, opacity, 0, height_);
}

// Draws just the part of the picture in rows rowFrom up to, not including, rowTo. Source positions
// come from py itself and not from the band's start, so separate bands join up exactly as one
// whole draw.
void Image::drawImageRows(const Image& src, float x, float y, float w, float h, float opacity,
                          int rowFrom, int rowTo) {
    if (src.empty() || w <= 0 || h <= 0 || empty()) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max({0, rowFrom, static_cast<int>(std::floor(y))});
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min({height_, rowTo, static_cast<int>(std::ceil(y + h))});
    const float sx = src.width_ / w, sy = src.height_ / h;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // A source 4 wide drawn 8 wide at x = 0 has sx = 0.5, so px 0 gives u = -0.25 and px 7
            // gives 3.25. The next line drops centres beyond the source's outer edges, here -0.5
            // and 3.5, which rounding the rectangle outwards can let in.
            const float u = (px + 0.5f - x) * sx - 0.5f, v = (py + 0.5f - y) * sy - 0.5f;
            if (u < -0.5f || v < -0.5f || u > src.width_ - 0.5f || v > src.height_ - 0.5f) continue;
            // Where all four texels are clear the sample is clear and blends to nothing:
            // pictures are mostly clear margin, so this skips most of the arithmetic.
            if (clearAround(src, u, v)) continue;
            Premul s = sample(src, u, v);
            // In premultiplied form all four values must be scaled together; scaling a alone would
            // brighten the colour.
            s.r *= opacity, s.g *= opacity, s.b *= opacity, s.a *= opacity;
            blendPremul(&pixels_[(static_cast<size_t>(py) * width_ + px) * 4], s);
        }
}

Image Image::placeholder(std::string_view name, int width, int height) {
    // Hue from the name; fixed saturation and lightness keep every placeholder bright.
    const size_t hash = std::hash<std::string_view>{}(name);
    const float hue = static_cast<float>(hash % 360);
    auto channel = [hue](float n) {
        const float k = std::fmod(n + hue / 30.0f, 12.0f);
        // Hue 0 gives 1.0 for channel(0) and 0.24 for channel(8) and channel(4), so the body is
        // (255, 61, 61) and the darker rim (153, 36, 36).
        const float v = 0.62f - 0.38f * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f}));
        return toByte(v * 255.0f);
    };
    const Rgba8 body{channel(0), channel(8), channel(4), 255};
    const Rgba8 rim{static_cast<uint8_t>(body.r * 0.6f), static_cast<uint8_t>(body.g * 0.6f),
                    static_cast<uint8_t>(body.b * 0.6f), 255};
    // The rounded-square mask depends on the size only; every missing picture of a size
    // shares it, so a catalogue full of placeholders stays cheap to make.
    struct Mask {
        int w = 0, h = 0;
        std::vector<float> cover;  // 0..1
        std::vector<uint8_t> rim;
    };
    // Keeps the mask of the last size used, one per thread so no lock is needed. Alternating
    // between two sizes rebuilds it each time.
    static thread_local Mask mask;
    if (mask.w != width || mask.h != height) {
        mask = {width, height, std::vector<float>(static_cast<size_t>(std::max(0, width * height))),
                std::vector<uint8_t>(static_cast<size_t>(std::max(0, width * height)))};
        const float radius = std::min(width, height) * 0.2f;
        const float rimWidth = std::max(2.0f, std::min(width, height) * 0.06f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Signed distance to a rounded rectangle inset by one pixel.
                const float px = x + 0.5f, py = y + 0.5f;
                const float hx = width / 2.0f - 1, hy = height / 2.0f - 1;
                const float qx = std::abs(px - width / 2.0f) - (hx - radius);
                const float qy = std::abs(py - height / 2.0f) - (hy - radius);
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                // Negative inside the shape. At 100 x 100 the radius is 20 and the rim 6: halfway
                // down the left side, column 0 has dist 0.5 and stays clear, column 1 has -0.5 and
                // is fully covered, and the rim runs on to column 6 at -5.5.
                const float dist = outside + std::min(std::max(qx, qy), 0.0f) - radius;
                const size_t i = static_cast<size_t>(y) * width + x;
                mask.cover[i] = std::clamp(0.5f - dist, 0.0f, 1.0f);
                mask.rim[i] = dist > -rimWidth;
            }
    }
    Image out(width, height);
    for (size_t i = 0; i < mask.cover.size(); ++i) {
        if (mask.cover[i] <= 0) continue;
        const Rgba8 c = mask.rim[i] ? rim : body;
        uint8_t* p = &out.pixels_[i * 4];
        // Coverage goes into alpha alone, so the rounded corners fade out without darkening.
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = toByte(mask.cover[i] * 255.0f);
    }
    return out;
}

}  // namespace engine

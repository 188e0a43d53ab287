// CPU images: RGBA8 pixels (straight alpha, top row first) and the few operations the asset
// pipeline needs (fill, crop, scaled drawing, alpha blending).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // width × height × 4 bytes, R G B A per pixel, rows top to bottom.
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    Rgba8 at(int x, int y) const;
    void set(int x, int y, Rgba8 c);
    // Blends `c` over the pixel with coverage `alpha` (0..1); outside the image does nothing.
    void blend(int x, int y, Rgba8 c, float alpha = 1.0f);

    void fill(Rgba8 c);
    // The part of the image inside the rectangle (clipped to the image).
    Image crop(int x, int y, int w, int h) const;
    // A bilinear resample to w × h.
    Image scaled(int w, int h) const;
    // Draws `src` scaled into the rectangle (x, y, w, h) of this image, blended over what is
    // there; `opacity` multiplies the source alpha.
    void drawImage(const Image& src, float x, float y, float w, float h, float opacity = 1.0f);
    // The same, touching only rows rowFrom ≤ y < rowTo (the rest of the drawing is left out), so
    // bands of one picture can be drawn on several threads with the pixels of one whole draw.
    void drawImageRows(const Image& src, float x, float y, float w, float h, float opacity,
                       int rowFrom, int rowTo);

    // A coloured rounded square with a darker rim, the stand-in for a missing asset. The colour
    // comes from the name, so different missing assets stay tellable apart.
    static Image placeholder(std::string_view name, int width, int height);

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine

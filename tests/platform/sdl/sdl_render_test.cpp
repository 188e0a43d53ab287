// The SDL platform headlessly: y flip, colours, texture orientation, text, PNGs, touch input.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/picture_catalogue.h"
#include "engine/assets/texture_library.h"
#include "engine/core/files.h"
#include "engine/input/key_input.h"
#include "engine/input/touch_input.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"

using namespace engine;
using platform::sdl::SdlOffscreenRenderer;

namespace {

// The pixel at (x, y) counted from the image's top-left corner.
Rgba8 at(const Image& img, int x, int y) {
    return img.at(x, y);
}

TEST(SdlRender, EngineCoordinatesAreYUpAndTexturesKeepTheirTopRowOnTop) {
    SdlOffscreenRenderer r(64, 32);
    ASSERT_TRUE(r.ok());
    r.beginFrame(Color::black());
    Mesh m;
    mesh::addRect(m, {0, 0, 32, 16}, {0, 0, 1, 1}, Color{1, 0, 0, 1});  // the lower-left quarter
    r.drawTriangles(nullptr, m.vertices, m.indices);
    r.endFrame();
    Image img = r.pixels();
    EXPECT_EQ(at(img, 5, 28), (Rgba8{255, 0, 0, 255}));  // bottom rows of the image
    EXPECT_EQ(at(img, 5, 3).r, 0);
    EXPECT_EQ(at(img, 40, 28).r, 0);

    // Plain colours blend by their alpha too.
    m.clear();
    mesh::addRect(m, {0, 0, 64, 32}, {0, 0, 1, 1}, Color{0, 0, 1, 0.5f});
    r.beginFrame(Color::black());
    r.drawTriangles(nullptr, m.vertices, m.indices);
    r.endFrame();
    EXPECT_NEAR(r.pixels().at(5, 5).b, 128, 2);

    // A 4 x 4 texture, rows top first, in quarters: red green / blue white. Drawn over the
    // whole surface at half alpha on black, each quarter shows its colour at half strength.
    // (SDL's software renderer samples a 2 x 2 texture as one texel, hence 4 x 4.)
    Texture t;
    t.name = "quarters";
    t.id = 0x5eed0001;
    t.image = Image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2, bottom = y >= 2;
            t.image.set(x, y,
                        bottom ? (right ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 255, 255})
                               : (right ? Rgba8{0, 255, 0, 255} : Rgba8{255, 0, 0, 255}));
        }
    m.clear();
    mesh::addRect(m, {0, 0, 64, 32}, {0, 0, 1, 1}, Color{1, 1, 1, 0.5f});
    r.beginFrame(Color::black());
    r.drawTriangles(&t, m.vertices, m.indices);
    r.endFrame();
    img = r.pixels();
    auto near = [](Rgba8 got, int rr, int g, int b) {
        return std::abs(got.r - rr) <= 3 && std::abs(got.g - g) <= 3 && std::abs(got.b - b) <= 3;
    };
    EXPECT_TRUE(near(at(img, 8, 4), 128, 0, 0));        // upper-left: red
    EXPECT_TRUE(near(at(img, 56, 4), 0, 128, 0));       // upper-right: green
    EXPECT_TRUE(near(at(img, 8, 28), 0, 0, 128));       // lower-left: blue
    EXPECT_TRUE(near(at(img, 56, 28), 128, 128, 128));  // lower-right: white
}

// A white 8 x 8 texture sliced into nine pieces at fractional places and tinted translucent
// blue: the pieces meet without a seam or an overlap (a double blend would show darker), the
// tint reaches every piece, and a turned quad (drawn as triangles) still shows.
TEST(SdlRender, SlicedTranslucentSpritesMeetWithoutSeamsAndTurnedOnesStillDraw) {
    SdlOffscreenRenderer r(64, 40);
    Texture t;
    t.name = "white";
    t.id = 0x5eed0002;
    t.image = Image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t.image.set(x, y, Rgba8{255, 255, 255, 255});
    Mesh m;
    const Borders px{2.3f, 3.6f, 2.7f, 4.4f}, uv{0.25f, 0.25f, 0.25f, 0.25f};
    mesh::addSliced(m, {4.4f, 5.6f, 40.3f, 27.7f}, {0, 0, 1, 1}, px, uv, true,
                    Color{0, 0, 1, 0.5f});
    r.beginFrame(Color::black());
    r.drawTriangles(&t, m.vertices, m.indices);
    r.endFrame();
    Image img = r.pixels();
    // Rows and columns well inside, crossing every slice boundary.
    for (int y = 10; y < 30; ++y)
        for (int x = 7; x < 42; ++x) {
            const Rgba8 p = at(img, x, y);
            ASSERT_TRUE(p.r == 0 && p.g == 0 && std::abs(p.b - 128) <= 2)
                << "at " << x << "," << y << ": " << int(p.b);
        }

    m.clear();
    mesh::addQuad(m, {Vec2{50, 5}, Vec2{60, 10}, Vec2{55, 20}, Vec2{45, 15}}, {0, 0, 1, 1},
                  Color::white());
    r.beginFrame(Color::black());
    r.drawTriangles(&t, m.vertices, m.indices);
    r.endFrame();
    img = r.pixels();
    EXPECT_EQ(at(img, 52, 40 - 12).r, 255);  // the turned quad's middle
    EXPECT_EQ(at(img, 10, 20).r, 0);         // the sliced sprite is gone with the new frame
}

// A one-colour texture stretched far past the screen (a shade over everything) is cut to the
// screen before SDL scales it; it must cover every pixel exactly as a screen-sized copy does.
TEST(SdlRender, AOneColourShadeFarLargerThanTheScreenDrawsLikeAScreenSizedOne) {
    SdlOffscreenRenderer r(64, 40);
    Texture shade;
    shade.name = "shade";
    shade.id = 0x5eed0003;
    shade.image = Image(16, 16, {255, 255, 255, 255});
    auto draw = [&](Rect where) {
        Mesh m;
        mesh::addRect(m, where, {0, 0, 1, 1}, Color{0.2f, 0.3f, 0.8f, 0.4f});
        r.beginFrame(Color{0.9f, 0.5f, 0.1f, 1});
        r.drawTriangles(&shade, m.vertices, m.indices);
        r.endFrame();
        return r.pixels();
    };
    const Image fitted = draw({0, 0, 64, 40});
    const Image huge = draw({-640, -400, 1344, 840});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(at(huge, x, y), at(fitted, x, y)) << x << "," << y;
    // Partly on screen: the part inside is shaded, the rest of the screen is not.
    const Image corner = draw({32, 20, 400, 300});
    EXPECT_EQ(at(corner, 40, 5), at(fitted, 40, 5));
    EXPECT_NE(at(corner, 10, 30), at(fitted, 10, 30));
}

// Tinted copies are blended into the screenshot's surface by the renderer itself; they must
// come out byte for byte as SDL's software renderer draws them, scaled up, down or not at all,
// whole textures or parts, tinted in colour, alpha or both, over a background of every shade.
// A picture as plain SDL takes it for the byte-for-byte comparisons: blended, filtered.
SDL_Texture* uploadBlended(SDL_Renderer* sdl, const Image& img) {
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width(), img.height());
    SDL_UpdateTexture(t, nullptr, img.data(), img.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

TEST(SdlRender, TintedCopiesAreByteForByteWhatSdlDraws) {
    constexpr int W = 97, H = 61;
    auto noise = [](int w, int h, uint32_t seed) {
        Image img(w, h);
        uint32_t v = seed;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                v = v * 1664525u + 1013904223u;
                const uint8_t a = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : (v >> 24);
                img.set(x, y,
                        {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                         static_cast<uint8_t>(v >> 4), a});
            }
        return img;
    };
    Texture back, tex;
    back.name = "back", back.id = 0x5eed0004, back.image = noise(W, H, 1);
    tex.name = "noise", tex.id = 0x5eed0005, tex.image = noise(40, 30, 2);
    struct Case {
        Rect where;  // screen pixels, y up
        Rect uv;
        Color tint;
    };
    const Case cases[] = {
        {{3, 4, 77, 51}, {0, 0, 1, 1}, Color{0.1f, 0.4f, 0.9f, 0.35f}},  // up, colour and alpha
        {{10, 7, 23, 17}, {0, 0, 1, 1}, Color{1, 1, 1, 0.6f}},           // down, alpha alone
        {{0, 0, 40, 30}, {0, 0, 1, 1}, Color{0.5f, 0.2f, 0.7f, 1}},      // same size, colour
        {{5, 9, 31, 22}, {0.25f, 0.2f, 0.75f, 0.8f}, Color{0.8f, 0.6f, 0.3f, 0.9f}},  // a part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where.x);
        SdlOffscreenRenderer r(W, H);
        ASSERT_TRUE(r.ok());
        r.beginFrame(Color::black());
        Mesh m;
        mesh::addRect(m, {0, 0, W, H}, {0, 0, 1, 1}, Color::white());
        r.drawTriangles(&back, m.vertices, m.indices);
        m.clear();
        mesh::addRect(m, c.where, c.uv, c.tint);
        r.drawTriangles(&tex, m.vertices, m.indices);
        r.endFrame();
        const Image ours = r.pixels();

        // The same two copies through SDL alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        SDL_Texture* b = uploadBlended(sdl, back.image);
        SDL_Texture* t = uploadBlended(sdl, tex.image);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, b, nullptr, nullptr);
        auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        SDL_SetTextureColorMod(t, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
        SDL_SetTextureAlphaMod(t, byte(c.tint.a));
        const SDL_Rect src{static_cast<int>(c.uv.x * 40),
                           static_cast<int>((1 - c.uv.y - c.uv.height) * 30),
                           static_cast<int>(c.uv.width * 40), static_cast<int>(c.uv.height * 30)};
        const SDL_Rect dst{static_cast<int>(c.where.x),
                           static_cast<int>(H - c.where.y - c.where.height),
                           static_cast<int>(c.where.width), static_cast<int>(c.where.height)};
        SDL_RenderCopy(sdl, t, &src, &dst);
        SDL_RenderFlush(sdl);
        int differing = 0;
        for (int y = 0; y < H; ++y)
            differing += std::memcmp(ours.data() + static_cast<size_t>(y) * W * 4,
                                     static_cast<const uint8_t*>(surface->pixels) +
                                         static_cast<size_t>(y) * surface->pitch,
                                     static_cast<size_t>(W) * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differ";
        SDL_DestroyTexture(b);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

// Triangles that SDL's software renderer draws as triangles are drawn by the renderer itself;
// every pixel must be the one SDL gives. Turned quads of many sizes and angles, partly off the
// surface, mirrored, tinted and translucent, several colours in one triangle, slivers and flat
// ones, and two triangles that SDL takes as one rectangle, textured and filled, over a noisy
// background.
TEST(SdlRender, TrianglesAreByteForByteWhatSdlDraws) {
    constexpr int W = 160, H = 120;
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    auto unit = [&] { return static_cast<float>(next() % 10000) / 10000.0f; };
    auto noise = [&](int w, int h) {
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t v = next();
                // Runs of clear and of solid texels, as sprites have, between others.
                const uint8_t a = (x / 3 + y) % 7 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : (v >> 16);
                img.set(x, y, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 5),
                               static_cast<uint8_t>(v >> 10), a});
            }
        return img;
    };
    auto byteColour = [&](bool opaque) {
        auto c = [&] { return static_cast<float>(next() % 256) / 255.0f; };
        return Color{c(), c(), c(), opaque ? 1.0f : c()};
    };
    Texture back, tex;
    back.name = "back", back.id = 0x5eed0010, back.image = noise(W, H);
    tex.name = "tri", tex.id = 0x5eed0011, tex.image = noise(37, 23);

    struct Case {
        const char* what;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        bool textured = true;
    };
    std::vector<Case> cases;
    {
        Case turned{"turned quads", {}, {}};
        for (int q = 0; q < 60; ++q) {
            const float angle = unit() * 6.2832f, size = 2 + unit() * 70;
            const Vec2 centre{-20 + unit() * (W + 40), -20 + unit() * (H + 40)};
            const Color tint = q % 3 == 0 ? Color::white() : byteColour(q % 2 == 0);
            const bool mirrored = q % 5 == 0;
            const Vec2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            const float u0 = q % 4 == 0 ? 0.25f : 0, u1 = q % 4 == 0 ? 0.75f : 1;
            const int base = static_cast<int>(turned.vertices.size());
            for (int k = 0; k < 4; ++k) {
                const Vec2 p{corner[k].x * size * 0.6f, corner[k].y * size * 0.4f};
                const float c = std::cos(angle), s = std::sin(angle);
                const float u = (k == 0 || k == 3) != mirrored ? u0 : u1;
                turned.vertices.push_back(
                    {{centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c},
                     {u, k < 2 ? 0.0f : 1.0f},
                     tint});
            }
            for (const int k : {0, 1, 2, 0, 2, 3}) turned.indices.push_back(base + k);
        }
        Case filled = turned;
        filled.what = "turned quads filled";
        filled.textured = false;
        cases.push_back(std::move(turned));
        cases.push_back(std::move(filled));
    }
    {
        Case many{"corners of several colours", {}, {}};
        for (int t = 0; t < 12; ++t) {
            const int base = static_cast<int>(many.vertices.size());
            for (int k = 0; k < 3; ++k)
                many.vertices.push_back({{unit() * W, unit() * H}, {unit(), unit()},
                                         t % 2 ? byteColour(false) : Color::white()});
            for (int k = 0; k < 3; ++k) many.indices.push_back(base + k);
        }
        Case filled = many;
        filled.what = "filled, corners of several colours";
        filled.textured = false;
        cases.push_back(std::move(many));
        cases.push_back(std::move(filled));
    }
    // The screen shaded: SDL does not see this corner order as a rectangle.
    for (const float alpha : {1.0f, 184 / 255.0f, 0.0f}) {
        Case shade{"a shade over the whole surface", {}, {}, false};
        const Color c{30 / 255.0f, 60 / 255.0f, 90 / 255.0f, alpha};
        shade.vertices = {{{0, 0}, {}, c}, {{W, 0}, {}, c}, {{W, H}, {}, c}, {{0, H}, {}, c}};
        shade.indices = {0, 1, 2, 0, 2, 3};
        cases.push_back(std::move(shade));
    }
    cases.push_back({"slivers and a flat one",
                     {{{10, 10}, {0, 0}, Color::white()},
                      {{90, 11}, {1, 0}, Color::white()},
                      {{50, 10.6f}, {0.5f, 1}, Color::white()},
                      {{20, 20}, {0, 0}, Color::white()},
                      {{40, 40}, {1, 1}, Color::white()},
                      {{60, 60}, {0, 1}, Color::white()},
                      {{100, 30}, {0, 0}, Color::white()},
                      {{101, 90}, {1, 1}, Color::white()},
                      {{100.5f, 60}, {0, 1}, Color::white()}},
                     {0, 1, 2, 3, 4, 5, 6, 7, 8}});
    // Upright, but in an order the renderer's own copies do not take: SDL copies it.
    cases.push_back({"a rectangle of two triangles",
                     {{{30, 20}, {0, 0}, Color{1, 1, 1, 0.6f}},
                      {{130, 20}, {1, 0}, Color{1, 1, 1, 0.6f}},
                      {{130, 100}, {1, 1}, Color{1, 1, 1, 0.6f}},
                      {{30, 100}, {0, 1}, Color{1, 1, 1, 0.6f}}},
                     {0, 1, 3, 1, 2, 3}});

    auto toSdl = [](Color c) {
        auto b = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdlOffscreenRenderer r(W, H);
        ASSERT_TRUE(r.ok());
        r.beginFrame(Color::black());
        Mesh m;
        mesh::addRect(m, {0, 0, W, H}, {0, 0, 1, 1}, Color::white());
        r.drawTriangles(&back, m.vertices, m.indices);
        r.drawTriangles(c.textured ? &tex : nullptr, c.vertices, c.indices);
        r.endFrame();
        const Image ours = r.pixels();

        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        SDL_Texture* b = uploadBlended(sdl, back.image);
        SDL_Texture* t = uploadBlended(sdl, tex.image);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, b, nullptr, nullptr);
        std::vector<SDL_Vertex> v;
        for (const Vertex& e : c.vertices)
            v.push_back({{e.position.x, H - e.position.y}, toSdl(e.color), {e.uv.x, 1 - e.uv.y}});
        SDL_RenderGeometry(sdl, c.textured ? t : nullptr, v.data(), static_cast<int>(v.size()),
                           c.indices.data(),
                           static_cast<int>(c.indices.size()));
        SDL_RenderFlush(sdl);
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                differing += std::memcmp(ours.data() + (static_cast<size_t>(y) * W + x) * 4,
                                         static_cast<const uint8_t*>(surface->pixels) +
                                             static_cast<size_t>(y) * surface->pitch + x * 4,
                                         4) != 0;
        EXPECT_EQ(differing, 0) << "pixels differ";
        SDL_DestroyTexture(b);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

TEST(SdlRender, TextIsMeasuredAndDrawnWithAndika) {
    SdlOffscreenRenderer r(200, 60);
    ASSERT_TRUE(r.ok());
    const Vec2 size = r.textMeasurer().measure("Hello", "Andika", 30);
    ASSERT_GT(size.x, 30);
    ASSERT_GT(size.y, 30);
    r.beginFrame(Color::black());
    // The box from (10, 10) up and right, y up: rows 60-10-h .. 50 of the image.
    r.drawTextLine("Hello", "Andika", 30, Color::white(),
                   {Vec2{10, 10}, Vec2{10 + size.x, 10}, Vec2{10 + size.x, 10 + size.y},
                    Vec2{10, 10 + size.y}});
    r.endFrame();
    const Image img = r.pixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool in = x >= 10 && x < 10 + size.x && y >= 60 - 10 - size.y && y < 50;
            if (img.at(x, y).r > 128) (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// Measures are remembered per family, size and text; one process reads the font once for
// every renderer. Asked again, in another order or from another renderer, each is what it was.
TEST(SdlRender, EachMeasureIsItsOwnTextsAndSizesWhateverCameBefore) {
    SdlOffscreenRenderer a(8, 8), b(8, 8);
    struct Case {
        const char* text;
        float size;
    };
    const Case cases[] = {{"Hello", 30}, {"Hello", 20}, {"Hello world", 30}, {"Hell", 30}, {"", 30}};
    std::vector<Vec2> first;
    for (const Case& c : cases) first.push_back(a.textMeasurer().measure(c.text, "Andika", c.size));
    EXPECT_LT(first[1].x, first[0].x);
    EXPECT_GT(first[2].x, first[0].x);
    EXPECT_LT(first[3].x, first[0].x);
    EXPECT_EQ(first[4].x, 0);
    for (size_t i = std::size(cases); i-- > 0;) {
        EXPECT_EQ(a.textMeasurer().measure(cases[i].text, "Andika", cases[i].size), first[i]) << i;
        EXPECT_EQ(b.textMeasurer().measure(cases[i].text, "Andika", cases[i].size), first[i]) << i;
    }
    // A size between pixels is measured at the nearest and scaled back.
    const Vec2 between = a.textMeasurer().measure("Hello", "Andika", 30.4f);
    EXPECT_FLOAT_EQ(between.x, first[0].x * 30.4f / 30);
}

// A line of text wider than about 2,000 pixels (a large screen's long lines) came out of SDL's
// software renderer with its pieces shuffled. Sixty H's drawn as one line show 120 upright stems
// in a row across their upper half, evenly spaced, as drawn.
TEST(SdlRender, AVeryWideLineOfTextIsDrawnWhole) {
    const std::string text(60, 'H');
    SdlOffscreenRenderer probe(8, 8);
    const Vec2 size = probe.textMeasurer().measure(text, "Andika", 100);
    ASSERT_GT(size.x, 3000);
    const int w = static_cast<int>(size.x) + 20, h = static_cast<int>(size.y) + 20;
    SdlOffscreenRenderer r(w, h);
    ASSERT_TRUE(r.ok());
    r.beginFrame(Color::black());
    r.drawTextLine(text, "Andika", 100, Color::white(),
                   {Vec2{10, 10}, Vec2{10 + size.x, 10}, Vec2{10 + size.x, 10 + size.y},
                    Vec2{10, 10 + size.y}});
    r.endFrame();
    const Image img = r.pixels();
    // The rows with the most ink runs are the stems' (above and below the bar).
    int bestRuns = 0;
    std::vector<int> starts;
    for (int y = 0; y < h; ++y) {
        std::vector<int> runs;
        bool ink = false;
        for (int x = 0; x < w; ++x) {
            const bool now = img.at(x, y).r > 128;
            if (now && !ink) runs.push_back(x);
            ink = now;
        }
        if (static_cast<int>(runs.size()) > bestRuns) {
            bestRuns = static_cast<int>(runs.size());
            starts = runs;
        }
    }
    ASSERT_EQ(bestRuns, 120);
    // Each H starts one advance after the one before it.
    const double advance = (starts[118] - starts[0]) / 59.0;
    for (size_t k = 0; k < 60; ++k)
        EXPECT_NEAR(starts[2 * k], starts[0] + advance * static_cast<double>(k), 1.5) << k;
}

TEST(SdlRender, RunnerScreenshotsNeedTheOffscreenRendererAndWriteAPng) {
    SceneRegistry::add("ShotTest", [](World& w) {
        SceneObject* c = createCanvas(w, "Canvas");
        SceneObject* o = createUiObject(w, "Fill", c);
        o->rect()->stretchToParent();
        o->addComponent<ImageWidget>()->setColor(Color{0, 1, 0, 1});
    });
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mindora-shot-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "shot.png";
    std::filesystem::remove(png);

    setOffscreenRendererFactory(nullptr);
    {
        SceneRunner runner;
        ASSERT_TRUE(runner.load("ShotTest"));
        EXPECT_FALSE(runner.screenshot(png));
        EXPECT_TRUE(runner.logged("no offscreen renderer"));
    }
    platform::sdl::installOffscreenRendering();
    SceneRunner::Options o;
    o.screenSize = {160, 90};
    SceneRunner runner(o);
    ASSERT_TRUE(runner.load("ShotTest"));
    runner.frame();
    ASSERT_TRUE(runner.screenshot(png));
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));
    // Each write has a temporary of its own: something standing at a fixed temporary name (a
    // leftover, or another process's half-written shot of the same file) is no obstacle.
    std::filesystem::create_directories(dir / "again.png.tmp");
    ASSERT_TRUE(runner.screenshot(dir / "again.png"));
    const auto besideIt = std::distance(std::filesystem::directory_iterator(dir),
                                        std::filesystem::directory_iterator());
    EXPECT_EQ(besideIt, 3) << "shot.png, again.png and the folder, no temporary";
    EXPECT_FALSE(runner.screenshot(dir / "no-such-folder" / "shot.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(SdlInput, FingersAndTheMouseBecomeTouchesWithSmallIdsAndYUp) {
    using platform::sdl::SdlInput;
    SceneRunner runner;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    SdlInput input(sdl);
    World& w = runner.world();
    auto fingerEvent = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.handle(w, e);
    };
    auto mouseButton = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        input.handle(w, e);
    };
    auto state = [&] {
        std::string s;
        for (const Touch& t : runner.touches().touches())
            s += std::to_string(t.fingerId) + ":" + toString(t.phase) + "@" +
                 std::to_string(static_cast<int>(t.position.x)) + "," +
                 std::to_string(static_cast<int>(t.position.y)) + " ";
        return s;
    };

    fingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);  // SDL's y runs down
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);         // finger 0 is taken: the mouse gets 1
    runner.frame();
    EXPECT_EQ(state(), "0:began@50,75 1:began@10,90 ");
    fingerEvent(SDL_FINGERUP, 9001, 0.25f, 0.25f);
    // A new finger takes the lowest free id, 0 again; the state shows the lift in this frame
    // and the new touch in the next.
    fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 1.0f);
    runner.frame();
    EXPECT_EQ(state(), "0:ended@50,75 1:stationary@10,90 ");
    runner.frame();
    EXPECT_EQ(state(), "1:stationary@10,90 0:began@100,0 ");
    SDL_Event focus{};
    focus.window.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handle(w, focus);
    runner.frame();
    EXPECT_EQ(state(), "1:cancelled@10,90 0:cancelled@100,0 ");

    // Escape and Android's Back are the back key; a held key's repeats and other keys are not.
    auto key = [&](SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        input.handle(w, e);
    };
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        key(sym, 0);
        key(sym, 1);
        runner.frame();
        EXPECT_TRUE(runner.keys().pressed(Key::Back)) << sym;
        runner.frame();
        EXPECT_FALSE(runner.keys().pressed(Key::Back)) << "one press, one frame: " << sym;
    }
    key(SDLK_SPACE, 0);
    runner.frame();
    EXPECT_FALSE(runner.keys().pressed(Key::Back));

    // Going to the background writes pending settings at once: the phone may end the app
    // without another frame.
    w.settings().setInt("GDPR_ACCEPTED", 1);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    input.handle(w, background);
    EXPECT_FALSE(w.settings().dirty());
    EXPECT_NE(
        readTextFile(runner.dataDir() / "settings.json").value_or("").find("\"GDPR_ACCEPTED\": 1"),
        std::string::npos);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(w, quit);
    EXPECT_TRUE(w.quitRequested());
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// Art that is not a readable picture ends as nothing, never as a crash inside SDL: a folder in a
// file's place, text that is no SVG, an SVG torn before its size (SDL_image leaks those).
TEST(SdlImages, WhatIsNotAPictureIsRefusedBeforeSdlSeesIt) {
    SceneRunner runner;
    const std::filesystem::path dir = runner.dataDir();
    platform::sdl::SdlImageCodec codec;
    std::filesystem::create_directory(dir / "folder.svg");
    auto write = [&](const char* name, const std::string& text) {
        EXPECT_TRUE(writeFileAtomically(dir / name, text));
        return dir / name;
    };
    EXPECT_FALSE(codec.loadSvg(dir / "folder.svg", 32, 32));
    EXPECT_FALSE(codec.loadImage(dir / "folder.svg"));
    EXPECT_FALSE(codec.loadSvg(write("garbage.svg", "not a picture at all"), 32, 32));
    EXPECT_FALSE(
        codec.loadSvg(write("torn.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" vie"), 32, 32));
    EXPECT_FALSE(codec.loadSvg(write("nosize.svg", "<svg viewBox=\"0 0 0 0\"></svg>"), 32, 32));
    const auto good =
        codec.loadSvg(write("good.svg",
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                            "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>"),
                      32, 32);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width(), 32);
    EXPECT_EQ(good->at(16, 16), (Rgba8{255, 0, 0, 255}));
}

// --- damaged pictures ---------------------------------------------------------------------------

namespace png_bytes {

void put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A chunk with its length and CRC (CRC-32 of type and data), or a wrong CRC when asked.
std::string chunk(const char* type, const std::string& data, bool badCrc = false) {
    std::string body = std::string(type, 4) + data;
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    std::string out;
    put32(out, static_cast<uint32_t>(data.size()));
    out += body;
    put32(out, (crc ^ 0xffffffffu) ^ (badCrc ? 0x5a5a5a5au : 0u));
    return out;
}

// A whole PNG of w x h pixels of one colour (with a speckle, so the data does not shrink to
// nothing), from libpng's writer.
std::string solid(int w, int h, Rgba8 colour) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    for (int i = 1; i < w * h; i += 7) pixels[static_cast<size_t>(i) * 4] ^= 0x55;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

}  // namespace png_bytes

// A torn PNG whose tRNS chunk fails its CRC made SDL_image's reader spin forever (it ignores a
// short read and libpng goes on reading stale bytes, warning at each). Every torn or damaged
// PNG, and bytes of another type in a .png, decode to nothing at once.
TEST(SdlImages, DamagedOrTornPngsDecodeToNothing) {
    using namespace png_bytes;
    const std::string good = solid(16, 16, {200, 30, 40, 255});
    const std::string signature = good.substr(0, 8);
    const std::string ihdr = good.substr(8, 25);
    ASSERT_EQ(ihdr.substr(4, 4), "IHDR");
    const size_t idat = good.find("IDAT") - 4;
    // An RGB picture's tRNS of a bad CRC, cut within its CRC: SDL_image's reader spun forever.
    std::string rgbHeader;
    put32(rgbHeader, 16);
    put32(rgbHeader, 16);
    rgbHeader += std::string("\x08\x02\x00\x00\x00", 5);
    const std::string badTrns =
        (signature + chunk("IHDR", rgbHeader) + chunk("tRNS", std::string(6, '\x10'), true) +
         good.substr(idat))
            .substr(0, 50);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a torn tRNS of a bad CRC", badTrns},
        {"a bad CRC in the header", signature + chunk("IHDR", ihdr.substr(8, 13), true) +
                                        good.substr(idat)},
        {"no data chunk", signature + ihdr + chunk("IEND", "")},
        {"an SVG in a .png", "<svg"},
        {"an SVG with a size in a .png", "<svg width=\"4\" height=\"4\"></svg>"},
        {"a header of 100000 x 100000 pixels",
         signature + chunk("IHDR", [] {
             std::string d;
             put32(d, 100000);
             put32(d, 100000);
             return d + std::string("\x08\x06\x00\x00\x00", 5);
         }()) + good.substr(idat)},
        {"nothing", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(platform::sdl::decodePng(c.bytes)) << c.what;
    // Cut anywhere before the end of its pixel data (a file without its end chunk alone still
    // holds every pixel).
    const size_t dataEnd = good.size() - 12;
    for (size_t cut = 0; cut < dataEnd; ++cut)
        EXPECT_FALSE(platform::sdl::decodePng(good.substr(0, cut))) << "cut at " << cut;
    const auto whole = platform::sdl::decodePng(good);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 16);
    EXPECT_EQ(whole->at(3, 3), (Rgba8{200, 30, 40, 255}));
    // A bad CRC in an ancillary chunk of a whole file costs that chunk only, as in any viewer.
    EXPECT_TRUE(platform::sdl::decodePng(signature + ihdr +
                                         chunk("tRNS", std::string(6, '\x10'), true) +
                                         good.substr(idat)));
}

// The size check reads the text as SDL_image's SVG reader does, which leaks whenever the picture
// comes out without a size: what that reader would size at zero or less never reaches it, and
// art as we draw it does.
TEST(SdlImages, OnlyAnSvgThatComesOutWithASizeReachesTheRasteriser) {
    const std::string rect = "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>";
    const struct {
        const char* text;
        bool drawn;
    } cases[] = {
        {"<svg viewBox=\"0 0 10 10\">", true},
        {"<?xml version=\"1.0\"?>\n<!-- art --><svg\nwidth=\"10\"\theight=\"10px\">", true},
        {"<svg width=\"0\" viewBox=\"0,0,10,10\">", true},
        {"<svgX width=\"10\" height=\"10\">", false},
        {"<!-- <svg width=\"10\" height=\"10\"> --><g>", false},
        {"<svg viewBox=\"0 0 10 10\" viewBox=\"0 0 0 0\">", false},
        {"<svg width=\"-5\" viewBox=\"0 0 10 10\">", false},
        {"<svg viewBox=\"0 0 10 10\"><svg width=\"-1\" height=\"3\"/>", false},
        {"<svg width=\"10%\" height=\"10%\">", false},
        {"<svg width=\"1e-50\" height=\"1\">", false},
        {"<svg viewBox=\"0 0 10\">", false},
        // The fuzzer's find: the reader takes no number before a leading separator or space,
        // so its width came out 0.
        {"<svg viewBox=\",0 0 128 128\">", false},
        {"<svg viewBox=\" 0 0 10 10\">", false},
        {"<svg width=\" 10\" height=\"10\">", false},
        {"<svg width=\"00000000000000000000000000000000000000000000000000000000000000010\" "
         "height=\"10\">",
         false},
    };
    for (const auto& c : cases) {
        const auto img = platform::sdl::decodeSvg(std::string(c.text) + rect, 8, 8);
        EXPECT_EQ(img.has_value(), c.drawn) << c.text;
        if (img && c.drawn) {
            EXPECT_EQ(img->at(4, 4), (Rgba8{0, 255, 0, 255})) << c.text;
        }
    }
    // A NUL ends the text for that reader.
    static constexpr char kNul[] = "<svg\0 width=\"9\" height=\"9\">";
    const std::string nul(kNul, sizeof kNul - 1);
    EXPECT_FALSE(platform::sdl::decodeSvg(nul + rect, 8, 8));
}

// Every SVG the fuzzer found a fault with (SDL_image's reader leaked on each: it sized them at
// zero) is refused before the rasteriser; under the address sanitizer a leak fails the run.
TEST(SdlImages, TheFuzzersSvgFindsAreRefused) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(MINDORA_FUZZ_FINDS "/svg")) {
        const std::optional<std::string> text = readTextFile(e.path());
        ASSERT_TRUE(text) << e.path();
        EXPECT_FALSE(platform::sdl::decodeSvg(*text, 24, 16)) << e.path();
        ++files;
    }
    EXPECT_GE(files, 2);
    // The many-attributes find in brief: more attributes than any art has.
    std::string many = "<svg viewBox=\"0 0 10 10\"";
    for (int i = 0; i < 70; ++i) many += " a=\"1\"";
    EXPECT_FALSE(platform::sdl::decodeSvg(many + "><rect width=\"9\" height=\"9\"/></svg>", 8, 8));
}

// In the pictures folder, such a file becomes the placeholder with one line naming it.
TEST(SdlImages, ADamagedPictureBecomesThePlaceholderWithOneLogLine) {
    SceneRunner runner;
    const std::filesystem::path dir = runner.dataDir();
    std::filesystem::create_directories(dir / "gen" / "pictures");
    const PictureEntry* cat = nullptr;
    for (const PictureEntry& e : pictureCatalogue())
        if (e.name == "cat") cat = &e;
    ASSERT_NE(cat, nullptr);
    const std::filesystem::path file = dir / "gen" / "pictures" / pictureFileName(*cat);
    const std::string good = png_bytes::solid(4, 4, {1, 2, 3, 255});
    ASSERT_TRUE(writeFileAtomically(file, good.substr(0, good.size() / 2)));
    TextureLibrary library;
    library.setPaths({dir / "src", dir / "gen"});
    library.setCodec(std::make_shared<platform::sdl::SdlImageCodec>());
    Log::clearCaptured();
    const Texture* t = library.find("cat");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->placeholder);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].text.find(file.string()), std::string::npos);
}

}  // namespace

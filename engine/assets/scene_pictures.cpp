// Scene pictures: a sky gradient, sun or moon, clouds, rolling hills and a few emoji pictures,
// each scene described by a small table so new ones are cheap to add.
#include "engine/assets/scene_pictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "engine/core/side_by_side.h"

namespace engine {

namespace {

// Builds square landscape pictures from a fixed table of recipes, painting from back to front: sky
// gradient, sun, stars or snow, clouds, hills, then the looked-up pictures with their shadows.
// composeScenePicture finds the recipe, looks the pictures up once on the calling thread, then
// lets several threads take horizontal bands of one shared image. Each band runs the whole paint
// sequence in composeRows, and the drawing helpers clip it to the band's Rows. Bands join without
// seams because positions, colours and random draws are worked out for the whole picture and never
// depend on the band. The other two functions read names and picture lists from the same table.
constexpr float kPi = 3.14159265f;

struct Hill {
    float base;       // height of the hill line as a fraction of the picture, from the top
    float amplitude;  // fraction of the picture
    // Full sine periods across the width; it matters only when amplitude is not 0, as the town's
    // flat pavement and road show.
    float waves;      // bumps across the picture
    // Radians added to the sine, so hills with similar waves do not crest at the same place.
    float phase;
    // Colour at the hill line and at the bottom edge of the image. Both must be opaque, as hill()
    // overwrites the pixels below the edge.
    Rgba8 top, bottom;
};

// One looked-up picture in a scene. It is drawn as a square of side `size`, and later entries
// cover earlier ones.
struct Placed {
    const char* picture;
    float x, y, size;  // centre and size as fractions of the picture
};

// Picks what is painted between the gradient and the clouds. Night also turns off the shadows
// under pictures, and Underwater adds nothing to the gradient.
enum class Sky { Day, Sunset, Night, Underwater, Snow };

struct SceneRecipe {
    // Matched exactly by the lookups; "town" also switches on the houses and road marks in
    // composeRows.
    const char* name;
    // The gradient spans the full picture height, so hills cover much of the skyBottom end.
    Rgba8 skyTop, skyBottom;
    Sky sky;
    int clouds;
    std::vector<Hill> hills;  // far to near
    std::vector<Placed> pictures;
};

// Built once on first use and never changed, so references and pointers into it stay valid and
// threads may read it together. Table order is also the order of scenePictureNames().
const std::vector<SceneRecipe>& recipes() {
    static const std::vector<SceneRecipe> list = {
        {"farm",
         {110, 190, 255, 255},
         {200, 235, 255, 255},
         Sky::Day,
         3,
         {{0.55f, 0.05f, 1.5f, 0.3f, {150, 215, 120, 255}, {120, 195, 100, 255}},
          {0.68f, 0.04f, 2.2f, 1.7f, {110, 200, 90, 255}, {80, 170, 70, 255}}},
         {{"tree", 0.14f, 0.5f, 0.2f},
          {"tractor", 0.78f, 0.6f, 0.22f},
          {"cow", 0.3f, 0.72f, 0.24f},
          {"horse", 0.62f, 0.8f, 0.24f},
          {"pig", 0.2f, 0.9f, 0.16f},
          {"sheep", 0.46f, 0.66f, 0.14f},
          {"chicken", 0.86f, 0.86f, 0.14f},
          {"chick", 0.74f, 0.93f, 0.09f},
          {"sunflower", 0.94f, 0.68f, 0.12f}}},
        {"sea",
         {120, 200, 255, 255},
         {210, 240, 255, 255},
         Sky::Day,
         2,
         {{0.42f, 0.012f, 6.0f, 0.0f, {60, 150, 230, 255}, {25, 90, 190, 255}},
          {0.86f, 0.03f, 1.3f, 0.8f, {250, 225, 160, 255}, {235, 200, 130, 255}}},
         {{"sailboat", 0.24f, 0.36f, 0.16f},
          {"ship", 0.72f, 0.36f, 0.2f},
          {"whale", 0.58f, 0.54f, 0.26f},
          {"dolphin", 0.2f, 0.56f, 0.18f},
          {"tropical fish", 0.4f, 0.7f, 0.14f},
          {"fish", 0.82f, 0.68f, 0.14f},
          {"octopus", 0.64f, 0.76f, 0.16f},
          {"crab", 0.3f, 0.92f, 0.13f},
          {"shell", 0.8f, 0.93f, 0.11f}}},
        {"space",
         {10, 14, 50, 255},
         {60, 40, 120, 255},
         Sky::Night,
         0,
         {{0.9f, 0.03f, 1.2f, 2.0f, {170, 170, 190, 255}, {120, 120, 140, 255}}},
         {{"earth", 0.74f, 0.26f, 0.26f},
          {"moon", 0.18f, 0.2f, 0.14f},
          {"rocket", 0.42f, 0.5f, 0.24f},
          {"flying saucer", 0.78f, 0.64f, 0.2f},
          {"star", 0.14f, 0.62f, 0.09f},
          {"star", 0.6f, 0.14f, 0.07f},
          {"robot", 0.24f, 0.84f, 0.16f}}},
        {"forest",
         {150, 210, 250, 255},
         {225, 245, 235, 255},
         Sky::Day,
         2,
         {{0.5f, 0.06f, 2.0f, 0.5f, {90, 160, 90, 255}, {60, 130, 70, 255}},
          {0.7f, 0.04f, 1.6f, 2.5f, {70, 150, 60, 255}, {50, 120, 50, 255}}},
         {{"fir tree", 0.12f, 0.46f, 0.24f},
          {"fir tree", 0.34f, 0.42f, 0.2f},
          {"tree", 0.84f, 0.44f, 0.26f},
          {"fox", 0.26f, 0.74f, 0.2f},
          {"bear", 0.64f, 0.68f, 0.22f},
          {"owl", 0.52f, 0.42f, 0.12f},
          {"squirrel", 0.86f, 0.76f, 0.15f},
          {"hedgehog", 0.44f, 0.88f, 0.13f},
          {"mushroom", 0.12f, 0.9f, 0.12f},
          {"snail", 0.7f, 0.92f, 0.1f}}},
        {"town",
         {130, 200, 255, 255},
         {230, 245, 255, 255},
         Sky::Day,
         3,
         {{0.7f, 0.0f, 1.0f, 0.0f, {150, 205, 110, 255}, {120, 185, 90, 255}},
          {0.8f, 0.0f, 1.0f, 0.0f, {95, 100, 115, 255}, {80, 85, 100, 255}}},
         {{"bus", 0.26f, 0.8f, 0.26f},
          {"taxi", 0.7f, 0.86f, 0.18f},
          {"fire engine", 0.56f, 0.77f, 0.2f},
          {"police car", 0.86f, 0.78f, 0.16f},
          {"bicycle", 0.14f, 0.68f, 0.12f},
          {"tree", 0.92f, 0.6f, 0.14f},
          {"balloon", 0.8f, 0.2f, 0.1f},
          {"helicopter", 0.36f, 0.2f, 0.16f}}},
        {"garden",
         {170, 220, 255, 255},
         {240, 250, 255, 255},
         Sky::Day,
         2,
         {{0.6f, 0.04f, 1.4f, 1.2f, {140, 215, 110, 255}, {100, 190, 90, 255}}},
         {{"rainbow", 0.5f, 0.34f, 0.4f},
          {"tulip", 0.14f, 0.74f, 0.16f},
          {"rose", 0.32f, 0.8f, 0.15f},
          {"sunflower", 0.86f, 0.68f, 0.22f},
          {"seedling", 0.56f, 0.88f, 0.12f},
          {"butterfly", 0.22f, 0.46f, 0.14f},
          {"bee", 0.74f, 0.44f, 0.12f},
          {"ladybug", 0.44f, 0.7f, 0.1f},
          {"snail", 0.72f, 0.9f, 0.12f}}},
        {"snow",
         {170, 200, 235, 255},
         {235, 240, 255, 255},
         Sky::Snow,
         2,
         {{0.56f, 0.05f, 1.8f, 0.9f, {235, 242, 255, 255}, {205, 220, 245, 255}},
          {0.74f, 0.04f, 1.3f, 2.1f, {250, 252, 255, 255}, {220, 230, 250, 255}}},
         {{"snowman", 0.3f, 0.66f, 0.3f},
          {"fir tree", 0.76f, 0.5f, 0.24f},
          {"fir tree", 0.92f, 0.56f, 0.16f},
          {"penguin", 0.66f, 0.82f, 0.2f},
          {"snowflake", 0.18f, 0.22f, 0.1f},
          {"snowflake", 0.58f, 0.16f, 0.08f}}},
        {"safari",
         {255, 190, 120, 255},
         {255, 235, 170, 255},
         Sky::Sunset,
         1,
         {{0.6f, 0.03f, 1.2f, 0.4f, {215, 200, 110, 255}, {195, 175, 90, 255}},
          {0.76f, 0.03f, 2.0f, 1.9f, {190, 170, 80, 255}, {165, 145, 65, 255}}},
         {{"palm tree", 0.12f, 0.5f, 0.22f},
          {"giraffe", 0.34f, 0.52f, 0.3f},
          {"elephant", 0.68f, 0.6f, 0.28f},
          {"lion", 0.22f, 0.84f, 0.2f},
          {"zebra", 0.52f, 0.82f, 0.2f},
          {"monkey", 0.88f, 0.78f, 0.16f},
          {"parrot", 0.86f, 0.34f, 0.12f}}},
    };
    return list;
}

// Linear blend per channel, rounded to nearest: 110 to 200 at t = 0.25 gives 132.5, stored as 133.
// t must stay within 0..1, or the result could leave the range of a byte.
Rgba8 mix(Rgba8 a, Rgba8 b, float t) {
    auto l = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(p + (q - p) * t + 0.5f); };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

// The rows a call draws: a band of the picture (the whole of it, or one worker's share).
struct Rows {
    // Must lie inside the image: disc, ellipse and rect clip y against these limits alone, and the
    // sky is written straight to memory.
    int from, to;  // from ≤ y < to
};

// Coverage falls from 1 to 0 over one pixel around the rim, measured at pixel centres: with r =
// 10, a centre 9.5 away is fully covered, 10 away half, 10.5 away not at all.
void disc(Image& img, Rows rows, float cx, float cy, float r, Rgba8 c, float opacity = 1.0f) {
    const int x0 = std::max(0, static_cast<int>(cx - r - 1)),
              x1 = std::min(img.width() - 1, static_cast<int>(cx + r + 1));
    const int y0 = std::max(rows.from, static_cast<int>(cy - r - 1)),
              y1 = std::min(rows.to - 1, static_cast<int>(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0) img.blend(x, y, c, cover * opacity);
        }
}

// Distance is measured in radii, so 1 is the rim, then scaled by the smaller radius to get a soft
// edge about a pixel wide along the short axis. With rx = 36 and ry = 7 the edge is about five
// pixels wide along the long axis. Both radii must be above 0.
void ellipse(Image& img, Rows rows, float cx, float cy, float rx, float ry, Rgba8 c,
             float opacity) {
    const int x0 = std::max(0, static_cast<int>(cx - rx - 1)),
              x1 = std::min(img.width() - 1, static_cast<int>(cx + rx + 1));
    const int y0 = std::max(rows.from, static_cast<int>(cy - ry - 1)),
              y1 = std::min(rows.to - 1, static_cast<int>(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
            const float cover = std::clamp((1 - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
            if (cover > 0) img.blend(x, y, c, cover * opacity);
        }
}

// Edges are cut to whole pixels and the far edge is left out: x = 2.7, w = 4.4 fills columns 2 to
// 6. A rectangle narrower than a pixel may draw nothing.
void rect(Image& img, Rows rows, float x, float y, float w, float h, Rgba8 c) {
    for (int py = std::max(rows.from, static_cast<int>(y));
         py < std::min(rows.to, static_cast<int>(y + h)); ++py)
        for (int px = std::max(0, static_cast<int>(x));
             px < std::min(img.width(), static_cast<int>(x + w)); ++px)
            img.blend(px, py, c);
}

// Three overlapping discs with a flat base: both side discs and the rectangle end at cy + 0.7s, so
// with s = 50 the base lies 35 pixels below cy.
void cloud(Image& img, Rows rows, float cx, float cy, float s) {
    const Rgba8 white{255, 255, 255, 255};
    disc(img, rows, cx - s * 0.9f, cy + s * 0.15f, s * 0.55f, white, 0.95f);
    disc(img, rows, cx, cy - s * 0.2f, s * 0.75f, white, 0.95f);
    disc(img, rows, cx + s * 0.9f, cy + s * 0.1f, s * 0.6f, white, 0.95f);
    rect(img, rows, cx - s * 0.9f, cy + s * 0.1f, s * 1.8f, s * 0.6f, white);
}

// A small deterministic generator, so the stars of a scene never move between runs.
struct Lcg {
    uint32_t s;
    // Returns a value from 0 up to but not including 1. The state wraps at 32 bits; dropping the
    // low 8, the least random in such a generator, leaves 24 bits, which a float holds exactly.
    float next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0f;
    }
};

void hill(Image& img, Rows rows, const Hill& h) {
    const int n = img.width();
    for (int x = 0; x < n; ++x) {
        const float u = (x + 0.5f) / n;
        // y of the hill line in this column. Since y grows downwards, a positive sine lowers the
        // line: base 0.55 and amplitude 0.05 at height 1000 move it between 500 and 600.
        const float line =
            (h.base + h.amplitude * std::sin(u * h.waves * 2 * kPi + h.phase)) * img.height();
        const int start = std::max(0, static_cast<int>(line));
        // `start` is kept apart from the band's first row because only the true edge row may
        // blend. Testing the loop's first row instead would leave a seam at the top of each band.
        for (int y = std::max(start, rows.from); y < std::min(img.height(), rows.to); ++y) {
            const float t =
                std::clamp((y - line) / std::max(1.0f, img.height() - line), 0.0f, 1.0f);
            const Rgba8 c = mix(h.top, h.bottom, t);
            // Only the edge pixel blends; hills are opaque, so the rest is a plain write.
            if (y == start)
                img.blend(x, y, c, 1.0f - (line - start));
            else
                img.set(x, y, c);
        }
    }
}

void townHouses(Image& img, Rows rows) {
    // A row of simple houses behind the road: body, roof and lit windows.
    const float s = img.width() / 1024.0f;
    const Rgba8 bodies[] = {{255, 180, 120, 255},
                            {255, 220, 120, 255},
                            {160, 200, 255, 255},
                            {255, 160, 180, 255},
                            {190, 230, 160, 255}};
    for (int i = 0; i < 5; ++i) {
        // Houses are 170 wide every 200, so the last ends at 1000 of 1024; heights alternate
        // between 200 and 260.
        const float x = (30 + i * 200) * s, w = 170 * s, h = (200 + (i % 2) * 60) * s;
        const float base = 0.72f * img.height();
        rect(img, rows, x, base - h, w, h, bodies[i]);
        // Each step is a fixed 2 pixels high and 4.4 narrower, and only the number of steps
        // scales, which keeps the roof's shape. At width 1024, 40 steps narrow it from 190 to
        // about 18.
        for (int k = 0; k < 40 * s; ++k)  // a stepped roof, widest at the bottom
            rect(img, rows, x - 10 * s + k * 2.2f, base - h - k * 2.0f, w + 20 * s - k * 4.4f,
                 2.0f, {200, 80, 70, 255});
        for (int wy = 0; wy < 2; ++wy)
            for (int wx = 0; wx < 2; ++wx)
                rect(img, rows, x + (30 + wx * 70) * s, base - h + (30 + wy * 70) * s, 40 * s,
                     40 * s, {255, 250, 210, 255});
    }
}

void roadMarks(Image& img, Rows rows) {
    // Dashes 70 long every 130, on the same 1024 layout; the last ends at 1000.
    const float s = img.width() / 1024.0f;
    for (int i = 0; i < 8; ++i)
        rect(img, rows, (20 + i * 130) * s, 0.895f * img.height(), 70 * s, 8 * s,
             {250, 250, 250, 255});
}

}  // namespace

const std::vector<std::string>& scenePictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const SceneRecipe& r : recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

// Picture names in drawing order, repeats included ("space" gives "star" twice); empty for an
// unknown scene.
std::vector<std::string> scenePictureParts(std::string_view name) {
    std::vector<std::string> out;
    for (const SceneRecipe& r : recipes())
        if (name == r.name)
            for (const Placed& p : r.pictures) out.emplace_back(p.picture);
    return out;
}

namespace {

// Rows `rows` of the scene: every step of the picture, each drawing only inside the band, so
// bands drawn apart give the pixels of the whole picture drawn at once.
void composeRows(Image& img, const SceneRecipe& recipe, std::string_view name,
                 const std::vector<const Image*>& placed, Rows rows) {
    // The width serves for both axes here, so the image must be square.
    const int size = img.width();
    for (int y = rows.from; y < rows.to; ++y) {
        const Rgba8 c = mix(recipe.skyTop, recipe.skyBottom, static_cast<float>(y) / size);
        // Widening y first keeps the offset from overflowing int in very large pictures.
        uint8_t* row = img.data() + static_cast<size_t>(y) * size * 4;
        for (int x = 0; x < size; ++x, row += 4)
            row[0] = c.r, row[1] = c.g, row[2] = c.b, row[3] = c.a;
    }
    const float s = static_cast<float>(size);
    // Each band restarts the generator from the name and makes the same draws whatever its rows
    // are. Skipping draws for shapes outside the band would shift the later ones and tear stars
    // and clouds at band edges.
    Lcg rng{static_cast<uint32_t>(std::hash<std::string_view>{}(name))};
    switch (recipe.sky) {
        case Sky::Day:
            // A faint larger disc goes first as the glow, with the solid sun over it.
            disc(img, rows, 0.86f * s, 0.12f * s, 0.09f * s, {255, 240, 150, 255}, 0.5f);
            disc(img, rows, 0.86f * s, 0.12f * s, 0.065f * s, {255, 215, 60, 255});
            break;
        case Sky::Sunset:
            // The sun reaches down to 0.62 of the height; in "safari" the far hill, painted later,
            // crests near 0.57 there and hides its foot.
            disc(img, rows, 0.55f * s, 0.5f * s, 0.16f * s, {255, 230, 140, 255}, 0.6f);
            disc(img, rows, 0.55f * s, 0.5f * s, 0.12f * s, {255, 140, 60, 255});
            break;
        case Sky::Night:
            // Star radii run from 0.8 to 3 pixels at width 1024, and centres stay in the top 85%
            // of the picture.
            for (int i = 0; i < 160; ++i) {
                const float r = (0.8f + rng.next() * 2.2f) * s / 1024.0f;
                disc(img, rows, rng.next() * s, rng.next() * 0.85f * s, r, {255, 255, 230, 255},
                     0.5f + rng.next() * 0.5f);
            }
            break;
        case Sky::Snow:
            for (int i = 0; i < 90; ++i)
                disc(img, rows, rng.next() * s, rng.next() * s, (2 + rng.next() * 5) * s / 1024.0f,
                     {255, 255, 255, 255}, 0.85f);
            break;
        case Sky::Underwater:
            break;
    }
    // Clouds step a quarter of the width to the right, each with a small random shift, height and
    // size.
    for (int i = 0; i < recipe.clouds; ++i)
        cloud(img, rows, (0.12f + 0.25f * i + 0.06f * rng.next()) * s,
              (0.1f + 0.1f * rng.next()) * s, (0.05f + 0.02f * rng.next()) * s);
    // Must come before the hills: the houses end at 0.72 of the height and the first hill starts
    // at 0.70, covering their feet.
    if (name == "town") townHouses(img, rows);
    for (const Hill& h : recipe.hills) hill(img, rows, h);
    // Must come after the hills, since the second one is the road surface the marks lie on.
    if (name == "town") roadMarks(img, rows);

    for (size_t i = 0; i < recipe.pictures.size(); ++i) {
        const Placed& p = recipe.pictures[i];
        const Image* pic = placed[i];
        // A missing picture is left out together with its shadow; `placed` has one entry per
        // recipe picture, in the same order.
        if (!pic || pic->empty()) continue;
        // Side in pixels. For the cow (y 0.72, size 0.24) at size 1000, w is 240 and the shadow is
        // centred at about 821, just above the picture's lower edge at 840.
        const float w = p.size * s;
        // A soft shadow grounds the pictures standing on the hills.
        if (recipe.sky != Sky::Night && p.y > 0.55f)
            ellipse(img, rows, p.x * s, (p.y + p.size * 0.42f) * s, w * 0.36f, w * 0.07f,
                    {30, 50, 40, 255}, 0.18f);
        // The whole rectangle is passed with the row limits, not a rectangle cut to the band, so
        // the scaling is the same in each band.
        img.drawImageRows(*pic, p.x * s - w / 2, p.y * s - w / 2, w, w, 1.0f, rows.from, rows.to);
    }
}

}  // namespace

// Returns an empty image for an unknown scene or a size of 0 or less. Pictures that cannot be
// found are left out and the rest is still drawn.
Image composeScenePicture(std::string_view name, const PictureLookup& pictures, int size,
                          int threads) {
    const SceneRecipe* recipe = nullptr;
    for (const SceneRecipe& r : recipes())
        if (name == r.name) recipe = &r;
    if (!recipe || size <= 0) return {};
    // The pictures are looked up here, once, in order: the bands only read them.
    std::vector<const Image*> placed;
    // Only the calling thread uses the lookup. The images it returns must stay valid and unchanged
    // until the last band is drawn, including across later lookups.
    for (const Placed& p : recipe->pictures) placed.push_back(pictures ? pictures(p.picture) : nullptr);

    // Shared by the workers without a lock, because no two bands have a row in common.
    Image img(size, size);
    // Bands taken in turn by whoever is free, the calling thread too: a helper that gets no
    // processor holds up at most the band it took.
    constexpr int kBands = 16;
    // Rounded up so 16 bands cover each row: size 100 gives bands of 7, the fifteenth holds rows
    // 98 and 99, and the sixteenth starts past the end and is skipped.
    const int band = (size + kBands - 1) / kBands;
    // Each increment hands out a band number once; going past kBands just tells a worker to stop.
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b; (b = next++) < kBands;)
            if (b * band < size)
                composeRows(img, *recipe, name, placed, {b * band, std::min(size, (b + 1) * band)});
    };
    // `work` refers to locals of this function, so this call has to return only after the helpers
    // have finished with it.
    runSideBySide(threads, work);
    return img;
}

}  // namespace engine

// World-space drawing: sprites and texts placed by their transforms, ordered by z.
#include "engine/world2d/world_graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/texture_library.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/text_layout.h"
#include "engine/render/world_frame.h"
#include "engine/world2d/camera.h"

namespace engine {

// Turns a world's sprites and texts into screen-space drawing commands. WorldSpace::fillDrawList
// gathers the enabled graphics, sorts them by z and calls draw on each with one shared camera view
// and measurer. Each draw builds its shape in the object's own units around its origin, then maps
// the points through the object's world frame and the camera.
Vec2 SpriteRenderer::size() const {
    // A zero size makes draw stop before it touches the sprite; 200 x 100 pixels at 100 per unit
    // give 2 x 1 units.
    if (!sprite || sprite->image.empty() || pixelsPerUnit <= 0) return {};
    return {sprite->width() / pixelsPerUnit, sprite->height() / pixelsPerUnit};
}

void SpriteRenderer::draw(DrawList& r, const CameraView& camera, TextMeasurer&) const {
    const Vec2 s = size();
    if (s.x <= 0 || s.y <= 0) return;
    Mesh m;
    mesh::addRect(m, {-s.x / 2, -s.y / 2, s.x, s.y}, {0, 0, 1, 1}, color_);
    const WorldFrame f = worldFrame(transform());
    mesh::transformPositions(m, 0, [&](Vec2 p) { return camera.toScreen(f.apply(Vec3(p))); });
    sprite->ready();  // art made on first draw
    r.drawTriangles(sprite, m.vertices, m.indices);
}

void SpriteRenderer::describeFields(Description& out) const {
    out.add("sprite", sprite ? sprite->name : std::string());
    out.add("color", color_);
}

void WorldText::draw(DrawList& r, const CameraView& camera, TextMeasurer& measurer) const {
    if (text.empty() || color_.a <= 0) return;
    const WorldFrame t = worldFrame(transform());
    // Length of the transformed up vector in the plane, so turning the object or stretching it
    // sideways leaves the letter size alone.
    const float scale = (t.linear * Vec3(0, 1, 0)).xy().length();
    // 0.5 units at 100 pixels per unit and scale 2 give letters of 100 pixels.
    const int pixelSize = static_cast<int>(std::lround(size * camera.pixelsPerUnit() * scale));
    if (pixelSize < 1) return;
    TextBlock block = layoutText(text, font, static_cast<float>(pixelSize), 0, measurer);
    // Font pixels to the object's own units.
    const float f = size / static_cast<float>(pixelSize);
    for (TextLine& l : block.lines) {
        l.width *= f;
        l.height *= f;
    }
    block.lineHeight *= f;
    const Vec2 total = block.size();
    // Puts the aligned point on the origin: a fraction of 0 from the top makes the box run from
    // -total.y up to 0.
    const Rect box{-total.x * alignmentX(alignment), -total.y * (1 - alignmentFromTop(alignment)),
                   total.x, total.y};
    const std::vector<Vec2> at = placeLines(block, box, alignment);
    auto toScreen = [&](float x, float y) { return camera.toScreen(t.apply(Vec3(x, y))); };
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        if (line.text.empty()) continue;
        const float top = at[i].y + block.lineHeight;
        const float x0 = at[i].x, x1 = at[i].x + line.width, y0 = top - line.height;
        r.drawTextLine(line.text, font, pixelSize, color_,
                       {toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, top), toScreen(x0, top)});
    }
}

void WorldSpace::fillDrawList(World& world, DrawList& list) {
    const Camera* camera = Camera::main(world);
    // Without a main camera the list is left untouched, background included.
    if (!camera) return;
    list.setBackground(camera->backgroundColor);
    std::vector<const WorldGraphic*> items;
    for (const auto& root : world.roots()) {
        if (root->rect()) continue;  // a canvas (or another UI tree) holds no world graphics
        for (const WorldGraphic* g : root->getComponentsInChildren<WorldGraphic>())
            if (g->enabled()) items.push_back(g);
    }
    std::vector<std::pair<float, const WorldGraphic*>> byZ;
    byZ.reserve(items.size());
    for (const WorldGraphic* g : items) byZ.push_back({g->transform().position().z, g});
    // Depths 1, 5, 1 draw as 5, then both 1s in the order gathered.
    std::stable_sort(byZ.begin(), byZ.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const CameraView view = camera->view();
    TextMeasurer& measurer = Display::measurerOf(world);
    for (const auto& [z, g] : byZ) g->draw(list, view, measurer);
}

WorldSpace& installWorldSpace(World& world) {
    // A second call returns the layer already there instead of adding another.
    if (WorldSpace* w = world.system<WorldSpace>()) return *w;
    return *world.addSystem(std::make_unique<WorldSpace>());
}

}  // namespace engine

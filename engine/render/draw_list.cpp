// One frame of drawing, recorded and replayed.
#include "engine/render/draw_list.h"

namespace engine {

// Records drawing calls into flat arrays and plays them back in the same order. Triangle data of
// all calls shares one vertex and one index array, with each command keeping its offsets, while
// text commands point at slots in texts_. Replaying leaves the list unchanged, so it can be
// repeated until the next reset.
void DrawList::reset() {
    background_ = Color::black();
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    textsUsed_ = 0;  // the strings keep their storage for the next frame
}

void DrawList::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    Command c;
    c.texture = texture;
    // Offsets are read before the inserts below, so they mark where this call's data starts.
    // Indices stay relative to the call's own vertices: after one quad (4 vertices, 6 indices) a
    // second gets firstVertex 4 and firstIndex 6.
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    c.vertexCount = static_cast<uint32_t>(vertices.size());
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.indexCount = static_cast<uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    commands_.push_back(c);
}

void DrawList::drawTextLine(std::string_view utf8, std::string_view font, int pixelSize,
                            Color color, const std::array<Vec2, 4>& box) {
    // A slot left from an earlier frame is reused, so every field of Text must be assigned below.
    if (textsUsed_ == texts_.size()) texts_.emplace_back();
    Text& t = texts_[textsUsed_];
    t.utf8.assign(utf8);
    t.font.assign(font);
    t.pixelSize = pixelSize;
    t.color = color;
    t.box = box;
    Command c;
    c.text = true;
    c.textIndex = static_cast<uint32_t>(textsUsed_++);
    commands_.push_back(c);
}

void DrawList::replay(Renderer& renderer) const {
    renderer.beginFrame(background_);
    const std::span<const Vertex> vertices(vertices_);
    const std::span<const int> indices(indices_);
    for (const Command& c : commands_) {
        if (c.text) {
            const Text& t = texts_[c.textIndex];
            renderer.drawTextLine(t.utf8, t.font, t.pixelSize, t.color, t.box);
        } else {
            renderer.drawTriangles(c.texture, vertices.subspan(c.firstVertex, c.vertexCount),
                                   indices.subspan(c.firstIndex, c.indexCount));
        }
    }
    renderer.endFrame();
}

}  // namespace engine

// One frame of drawing, recorded and replayed.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>

namespace engine {

void DrawList::reset() {
    background_ = Color::black();
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    textsUsed_ = 0;  // the strings keep their storage for the next frame
}

void DrawList::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
    // With either span empty nothing is recorded, so every triangle command owns at least one
    // vertex and one index, and sameCommand can take the address of its first ones.
    if (vertices.empty() || indices.empty()) return;
    Command c;
    c.texture = texture;
    // Both starts are read before the arrays grow. After a quad of 4 vertices and 6 indices, the
    // next command gets firstVertex 4 and firstIndex 6. The indices are stored unshifted, since
    // replay hands over only the command's own vertices.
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
    // A slot is added only when all are in use; otherwise one left from an earlier frame is
    // overwritten, so texts_ may hold stale entries from textsUsed_ on.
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
    replayFrom(renderer, 0, false, 0, 0);
}

bool DrawList::replayFrom(Renderer& renderer, size_t from, bool resumed, size_t keepAt,
                          uint64_t keepKey) const {
    bool kept = false;
    if (!resumed) renderer.beginFrame(background_);
    const std::span<const Vertex> vertices(vertices_);
    const std::span<const int> indices(indices_);
    for (size_t i = from; i < commands_.size(); ++i) {
        // Taken before command i is drawn, so the copy holds exactly the first keepAt commands.
        // With from 3 and keepAt 5, commands 3 and 4 are drawn, the copy is made, then 5 follows.
        if (i == keepAt && keepAt > from) kept = renderer.keepFrame(keepKey);
        const Command& c = commands_[i];
        if (c.text) {
            const Text& t = texts_[c.textIndex];
            renderer.drawTextLine(t.utf8, t.font, t.pixelSize, t.color, t.box);
        } else {
            renderer.drawTriangles(c.texture, vertices.subspan(c.firstVertex, c.vertexCount),
                                   indices.subspan(c.firstIndex, c.indexCount));
        }
    }
    // The loop never reaches i == size, so a copy of the whole list is made here, while the frame
    // is still open.
    if (keepAt == commands_.size() && keepAt > from) kept = renderer.keepFrame(keepKey);
    renderer.endFrame();
    return kept;
}

void DrawList::stampTextures(const Renderer& renderer) {
    // Must run after the list is filled and before it is compared: a fresh textured command has
    // stamp 0, which matches nothing. Untextured ones keep 0 and can still match.
    for (Command& c : commands_) c.textureStamp = c.texture ? renderer.textureStamp(*c.texture) : 0;
}

// Bit for bit: -0 and 0 count as different, which only costs a redraw.
bool DrawList::sameCommand(const Command& a, const DrawList& other, const Command& b) const {
    if (a.text != b.text) return false;
    if (a.text) {
        const Text& x = texts_[a.textIndex];
        const Text& y = other.texts_[b.textIndex];
        return x.pixelSize == y.pixelSize && x.utf8 == y.utf8 && x.font == y.font &&
               std::memcmp(&x.color, &y.color, sizeof x.color) == 0 &&
               std::memcmp(x.box.data(), y.box.data(), sizeof x.box) == 0;
    }
    // An unknown stamp (0) never matches: the renderer cannot vouch for the pixels.
    if (a.texture != b.texture || (a.texture && a.textureStamp == 0)) return false;
    // The counts are compared before the memory, which keeps both memcmp calls inside the other
    // list's arrays.
    return a.textureStamp == b.textureStamp && a.vertexCount == b.vertexCount &&
           a.indexCount == b.indexCount &&
           std::memcmp(&vertices_[a.firstVertex], &other.vertices_[b.firstVertex],
                       a.vertexCount * sizeof(Vertex)) == 0 &&
           std::memcmp(&indices_[a.firstIndex], &other.indices_[b.firstIndex],
                       a.indexCount * sizeof(int)) == 0;
}

bool DrawList::sameAs(const DrawList& other) const {
    // The background needs its own test here: for two empty lists samePrefix gives 0, equal to the
    // size, even when the colours differ.
    return commands_.size() == other.commands_.size() &&
           std::memcmp(&background_, &other.background_, sizeof background_) == 0 &&
           samePrefix(other) == commands_.size();
}

size_t DrawList::samePrefix(const DrawList& other) const {
    if (std::memcmp(&background_, &other.background_, sizeof background_) != 0) return 0;
    const size_t n = std::min(commands_.size(), other.commands_.size());
    size_t i = 0;
    while (i < n && sameCommand(commands_[i], other, other.commands_[i])) ++i;
    // Lists of 5 and 7 commands that agree throughout the shorter one give 5.
    return i;
}

}  // namespace engine

// One frame of drawing as the layers fill it (world space, canvases), handed to the renderer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class World;

// The frame's triangles and text lines in drawing order (later over earlier), with the colour
// the frame is cleared to. Layers append to it; the display replays it onto the renderer, so
// no layer needs to know the renderer or the other layers. Kept across frames, it reuses its
// storage.
class DrawList {
  public:
    // Empties the list for a new frame (black background).
    void reset();
    void setBackground(Color c) { background_ = c; }
    Color background() const { return background_; }

    // The same calls a renderer takes, recorded.
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    void drawTextLine(std::string_view utf8, std::string_view font, int pixelSize, Color color,
                      const std::array<Vec2, 4>& box);

    size_t commandCount() const { return commands_.size(); }
    // beginFrame, every command in order, endFrame.
    void replay(Renderer& renderer) const;
    // Notes, per command, what the renderer says of its texture's pixels (for samePrefix).
    void stampTextures(const Renderer& renderer);
    // How many commands from the first draw exactly what `other`'s do: the same texture (and
    // pixels), vertices, indices and text, on the same background (0 when that differs).
    size_t samePrefix(const DrawList& other) const;
    // Whether it draws exactly what `other` draws: the same background and every command.
    bool sameAs(const DrawList& other) const;
    // Commands [from, end) between beginFrame (or, with `resumed`, a frame already begun) and
    // endFrame, with keepFrame(keepKey) after the first `keepAt` commands when that is past
    // `from`; true when the renderer kept that copy.
    bool replayFrom(Renderer& renderer, size_t from, bool resumed, size_t keepAt,
                    uint64_t keepKey) const;

  private:
    struct Command {
        bool text = false;
        const Texture* texture = nullptr;
        uint64_t textureStamp = 0;  // its pixels when stamped (stampTextures)
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        uint32_t textIndex = 0;  // into texts_
    };
    bool sameCommand(const Command& a, const DrawList& other, const Command& b) const;
    struct Text {
        std::string utf8, font;
        int pixelSize = 0;
        Color color;
        std::array<Vec2, 4> box;
    };
    Color background_ = Color::black();
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Text> texts_;
    size_t textsUsed_ = 0;
};

// A part of the world that draws: it appends its share of the frame to the list. The display
// asks every system of the world that is a layer, lowest order first.
class DrawLayer {
  public:
    virtual ~DrawLayer() = default;
    virtual int drawOrder() const = 0;
    virtual void fillDrawList(World& world, DrawList& list) = 0;
};

// Where the engine's own layers sit.
inline constexpr int kWorldSpaceDrawOrder = 0;
inline constexpr int kCanvasDrawOrder = 100;

}  // namespace engine

// The engine's drawing interface on SDL_Renderer, on screen or into a surface (platform-internal).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/image.h"
#include "engine/render/offscreen.h"
#include "platform/sdl/sdl_fonts.h"

namespace platform::sdl {

// Draws through an SDL_Renderer it does not own. Engine coordinates are y-up; SDL's are
// y-down, so every vertex is flipped here and nowhere else. Textures are uploaded once per
// texture id, text lines once per font, size and text (rendered white and tinted by the
// vertex colour); entries unused for a while are dropped.
class SdlRenderer : public engine::Renderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, bool presentAtEnd);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    engine::Vec2 outputSize() const override;
    void beginFrame(engine::Color clear) override;
    void endFrame() override;
    void drawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override;
    void drawTextLine(std::string_view utf8, std::string_view font, int pixelSize,
                      engine::Color color, const std::array<engine::Vec2, 4>& box) override;
    engine::TextMeasurer& textMeasurer() override { return fonts_; }
    uint64_t textureStamp(const engine::Texture& t) const override;
    // With a surface to draw into (drawsInto), one copy of it part-way through a frame; with
    // frames drawn in textures (drawsFramesInTextures), a copy of that texture.
    bool keepFrame(uint64_t key) override;
    bool beginFromKept(uint64_t key) override;
    bool showsLastFrame() const override { return inTextures_ && showsLastFrame_; }

    // On a renderer with render targets (a GPU), each frame is drawn into a texture and copied to
    // the screen at its end, so the drawing up to a point can be kept (keepFrame) and a later
    // frame begin from it. `showsLastFrame`: the screen keeps the last frame when none is
    // presented (a web page's canvas), so an unchanged frame is not drawn. False when the
    // renderer has no render targets.
    bool drawsFramesInTextures(bool showsLastFrame);

    size_t cachedTextures() const { return textures_.size(); }
    // The surface SDL's software renderer draws into, when this renderer owns one: tinted
    // copies are then blended into it here.
    void drawsInto(SDL_Surface* surface) { target_ = surface; }
    size_t cachedTexts() const { return texts_.size(); }

  private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
        bool uniform = false;  // one colour throughout: any part of it draws the same
    };
    static bool uniform(const engine::Image& image);
    SDL_Texture* upload(const engine::Texture& t);
    static int drawnPixels(const engine::Texture& texture,
                           std::span<const engine::Vertex> vertices);
    SDL_Texture* textTexture(std::string_view utf8, std::string_view font, int pixelSize);
    void evictUnused();

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    bool presentAtEnd_;
    long long frame_ = 0;
    std::unordered_map<uint64_t, Cached> textures_;
    std::unordered_map<std::string, Cached> texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> rebased_;
    bool software_ = false;  // SDL's software renderer: quads go through its scaled copy
    bool copyQuad(SDL_Texture* tex, const engine::Texture& texture, const engine::Vertex* q,
                  float outputHeight);
    bool softTriangles(SDL_Texture* tex, const engine::Texture* texture,
                       std::span<const int> indices);
    bool tintedCopy(const engine::Image& image, const SDL_Rect& src, const SDL_Rect& dst,
                    SDL_Color tint);
    SDL_Surface* target_ = nullptr;
    // drawsFramesInTextures: the frame being drawn and the kept copy.
    bool inTextures_ = false, showsLastFrame_ = false;
    SDL_Texture* frameTexture_ = nullptr;
    SDL_Texture* keptTexture_ = nullptr;
    bool frameTarget(SDL_Texture*& texture);
    bool targetTexture(SDL_Texture*& texture, int w, int h);
    std::vector<uint8_t> kept_;  // keepFrame's copy of target_
    uint64_t keptKey_ = 0;
    int keptW_ = 0, keptH_ = 0;
    std::vector<uint8_t> stretched_;    // a scaled copy's pixels before they are blended
    std::vector<uint8_t> triangleRow_;  // a triangle's row of texels before they are blended
};

// Software rendering into an RGBA surface, for screenshots without a window.
class SdlOffscreenRenderer final : public engine::OffscreenRenderer {
  public:
    // Check ok() afterwards: surface or renderer creation may fail.
    SdlOffscreenRenderer(int width, int height);
    ~SdlOffscreenRenderer() override;
    bool ok() const { return renderer_ != nullptr; }

    engine::Vec2 outputSize() const override { return inner_->outputSize(); }
    void beginFrame(engine::Color clear) override { inner_->beginFrame(clear); }
    void endFrame() override { inner_->endFrame(); }
    void drawTriangles(const engine::Texture* t, std::span<const engine::Vertex> v,
                       std::span<const int> i) override {
        inner_->drawTriangles(t, v, i);
    }
    void drawTextLine(std::string_view s, std::string_view f, int px, engine::Color c,
                      const std::array<engine::Vec2, 4>& box) override {
        inner_->drawTextLine(s, f, px, c, box);
    }
    engine::TextMeasurer& textMeasurer() override { return fonts_; }
    uint64_t textureStamp(const engine::Texture& t) const override {
        return inner_->textureStamp(t);
    }
    bool keepFrame(uint64_t key) override { return inner_->keepFrame(key); }
    bool beginFromKept(uint64_t key) override { return inner_->beginFromKept(key); }

    // The last frame, top row first.
    engine::Image pixels() const;
    // Written to a temporary file first and renamed, so a reader never sees half a PNG.
    bool savePng(const std::filesystem::path& file) override;

  private:
    SdlFonts fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> inner_;
};

}  // namespace platform::sdl

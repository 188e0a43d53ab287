// The engine's drawing interface on SDL_Renderer, on screen or into a surface, y flipped here.
#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/assets/texture_library.h"
#include "engine/core/log.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/soft_draw.h"

namespace platform::sdl {

namespace {

// Frames an unused texture stays uploaded.
constexpr long long kKeepFrames = 600;

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSdl(engine::Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, bool presentAtEnd)
    : renderer_(renderer), fonts_(fonts), presentAtEnd_(presentAtEnd) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    if (keptTexture_) SDL_DestroyTexture(keptTexture_);
    for (auto& [k, c] : textures_) SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : texts_) SDL_DestroyTexture(c.texture);
}

engine::Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderer::drawsFramesInTextures(bool showsLastFrame) {
    inTextures_ = !target_ && SDL_RenderTargetSupported(renderer_);
    showsLastFrame_ = showsLastFrame;
    return inTextures_;
}

// `texture` as a render target of the screen's size, made or remade when that changed; the
// screen is the target afterwards.
bool SdlRenderer::frameTarget(SDL_Texture*& texture) {
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return targetTexture(texture, w, h);
}

bool SdlRenderer::targetTexture(SDL_Texture*& texture, int w, int h) {
    int tw = 0, th = 0;
    if (texture &&
        (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture && w > 0 && h > 0) {
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
    }
    return texture != nullptr;
}

void SdlRenderer::beginFrame(engine::Color clear) {
    ++frame_;
    if (inTextures_) {
        keptKey_ = 0;  // a new drawing: the kept copy is of another frame
        if (frameTarget(frameTexture_)) SDL_SetRenderTarget(renderer_, frameTexture_);
    }
    const SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

uint64_t SdlRenderer::textureStamp(const engine::Texture& t) const {
    return t.id;
}

bool SdlRenderer::keepFrame(uint64_t key) {
    if (inTextures_) {
        int w = 0, h = 0;
        if (!frameTexture_ || SDL_GetRenderTarget(renderer_) != frameTexture_ ||
            SDL_QueryTexture(frameTexture_, nullptr, nullptr, &w, &h) != 0 ||
            !targetTexture(keptTexture_, w, h))
            return false;
        SDL_SetRenderTarget(renderer_, keptTexture_);
        const bool copied = SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr) == 0;
        SDL_SetRenderTarget(renderer_, frameTexture_);
        keptKey_ = copied ? key : 0;
        return copied;
    }
    if (!target_ || !target_->pixels) return false;
    SDL_RenderFlush(renderer_);  // what is queued belongs in the copy
    const size_t bytes = static_cast<size_t>(target_->h) * target_->pitch;
    kept_.resize(bytes);
    std::memcpy(kept_.data(), target_->pixels, bytes);
    keptKey_ = key;
    keptW_ = target_->w;
    keptH_ = target_->h;
    return true;
}

bool SdlRenderer::beginFromKept(uint64_t key) {
    if (inTextures_) {
        int w = 0, h = 0, kw = 0, kh = 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (key == 0 || key != keptKey_ || !keptTexture_ || !frameTexture_ ||
            SDL_QueryTexture(keptTexture_, nullptr, nullptr, &kw, &kh) != 0 || kw != w || kh != h ||
            !frameTarget(frameTexture_))
            return false;
        ++frame_;
        SDL_SetRenderTarget(renderer_, frameTexture_);
        return SDL_RenderCopy(renderer_, keptTexture_, nullptr, nullptr) == 0;
    }
    if (!target_ || !target_->pixels || key == 0 || key != keptKey_ || keptW_ != target_->w ||
        keptH_ != target_->h || kept_.size() != static_cast<size_t>(target_->h) * target_->pitch)
        return false;
    ++frame_;
    SDL_RenderFlush(renderer_);
    std::memcpy(target_->pixels, kept_.data(), kept_.size());
    return true;
}

void SdlRenderer::endFrame() {
    if (inTextures_ && SDL_GetRenderTarget(renderer_) == frameTexture_ && frameTexture_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    }
    if (presentAtEnd_) SDL_RenderPresent(renderer_);
    if (target_) SDL_RenderFlush(renderer_);  // the surface is read after the frame
    std::vector<uint8_t>().swap(stretched_);  // a large screen's copy is megabytes
    if (frame_ % 60 == 0) evictUnused();
}

void SdlRenderer::evictUnused() {
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(textures_);
    sweep(texts_);
}

SDL_Texture* SdlRenderer::upload(const engine::Texture& t) {
    if (t.image.empty()) return nullptr;
    auto it = textures_.find(t.id);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // Image bytes are R, G, B, A, top row first: SDL's RGBA32 on any byte order.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
    if (!tex) {
        engine::Log::error("render: cannot upload texture \"", t.name, "\": ", SDL_GetError());
        textures_[t.id] = {nullptr, frame_};
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, t.image.data(), t.width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures_[t.id] = {tex, frame_, uniform(t.image)};
    return tex;
}

// Whether every pixel of the image is the same colour (a plain shade, a white square).
bool SdlRenderer::uniform(const engine::Image& image) {
    const size_t n = image.byteSize();
    if (n < 4) return false;
    const uint8_t* p = image.data();
    for (size_t i = 4; i < n; i += 4)
        if (std::memcmp(p, p + i, 4) != 0) return false;
    return true;
}

// One quad as the meshes lay it out (corners from the bottom left, counter-clockwise), upright,
// of one colour and cutting whole texels, drawn as a scaled copy: SDL's software renderer fills
// triangles pixel by pixel with per-pixel interpolation, several times slower than its copy.
bool SdlRenderer::copyQuad(SDL_Texture* tex, const engine::Texture& texture,
                           const engine::Vertex* q, float outputHeight) {
    const engine::Vertex &a = q[0], &b = q[1], &c = q[2], &d = q[3];
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
    if (a.position.y != b.position.y || c.position.y != d.position.y ||
        a.position.x != d.position.x || b.position.x != c.position.x)
        return false;
    if (a.uv.y != b.uv.y || c.uv.y != d.uv.y || a.uv.x != d.uv.x || b.uv.x != c.uv.x) return false;
    // Mirrored or upside-down quads keep the triangle path.
    if (!(b.position.x > a.position.x && c.position.y > a.position.y && b.uv.x > a.uv.x &&
          c.uv.y > a.uv.y))
        return false;
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const float sx = a.uv.x * tw, sw = (b.uv.x - a.uv.x) * tw;
    const float sy = (1.0f - c.uv.y) * th, sh = (c.uv.y - a.uv.y) * th;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    if (!whole(sx) || !whole(sw) || !whole(sy) || !whole(sh)) return false;
    const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                       static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    if (src.w <= 0 || src.h <= 0) return false;
    // Edges snapped to whole pixels, each the same way wherever it is met, so the pieces of a
    // sliced sprite meet without a seam or an overlap (which a translucent tint would show).
    const int x0 = static_cast<int>(std::lround(a.position.x));
    const int x1 = static_cast<int>(std::lround(b.position.x));
    const int y0 = static_cast<int>(std::lround(outputHeight - c.position.y));
    const int y1 = static_cast<int>(std::lround(outputHeight - a.position.y));
    if (x1 <= x0 || y1 <= y0) return false;
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    // A scaled copy that reaches past the output goes through an intermediate surface of the
    // whole destination in SDL (137 MB for a full-screen shade on a large screen). A texture of
    // one colour draws the same pixels into the visible part alone, so it is clipped first.
    if (textures_[texture.id].uniform) {
        const engine::Vec2 size = outputSize();
        const SDL_Rect output{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
        SDL_Rect visible{};
        if (!SDL_IntersectRect(&dst, &output, &visible)) return true;  // nothing on screen
        dst = visible;
    }
    const SDL_Color col = toSdl(a.color);
    if (target_ && (col.r & col.g & col.b & col.a) != 255 && dst.x >= 0 && dst.y >= 0 &&
        dst.x + dst.w <= target_->w && dst.y + dst.h <= target_->h &&
        tintedCopy(texture.image, src, dst, col))
        return true;
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    const bool ok = SDL_RenderCopy(renderer_, tex, &src, &dst) == 0;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return ok;
}

// A tinted copy wholly on the surface, as SDL's software renderer draws it (scaled by its
// linear stretch, then blended by the arithmetic of its generic tinting blitter), in a loop the
// compiler can make fast: SDL's own blitter for tints works a pixel at a time, several times
// slower than its plain one, and the jigsaw's shadows and guide are large tinted copies.
bool SdlRenderer::tintedCopy(const engine::Image& image, const SDL_Rect& src, const SDL_Rect& dst,
                             SDL_Color tint) {
    // SDL clips a rectangle reaching past the texture in ways of its own: it keeps those.
    if (src.x < 0 || src.y < 0 || src.x + src.w > image.width() || src.y + src.h > image.height())
        return false;
    const uint8_t* from = nullptr;
    size_t fromPitch = 0;
    if (src.w == dst.w && src.h == dst.h) {
        from = image.data() + (static_cast<size_t>(src.y) * image.width() + src.x) * 4;
        fromPitch = static_cast<size_t>(image.width()) * 4;
    } else {
        stretched_.resize(static_cast<size_t>(dst.w) * dst.h * 4);
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(image.data()), image.width(), image.height(), 32,
            image.width() * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormatFrom(
            stretched_.data(), dst.w, dst.h, 32, dst.w * 4, SDL_PIXELFORMAT_RGBA32);
        const bool ok = whole && scaled && SDL_SoftStretchLinear(whole, &src, scaled, nullptr) == 0;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(scaled);
        if (!ok) return false;  // SDL's own copy then
        from = stretched_.data();
        fromPitch = static_cast<size_t>(dst.w) * 4;
    }
    // What is queued lands first: this writes the surface itself.
    SDL_RenderFlush(renderer_);
    for (int y = 0; y < dst.h; ++y)
        blendTintedRow(from + static_cast<size_t>(y) * fromPitch,
                       static_cast<uint8_t*>(target_->pixels) +
                           static_cast<size_t>(dst.y + y) * target_->pitch +
                           static_cast<size_t>(dst.x) * 4,
                       dst.w, tint);
    return true;
}

// How many screen pixels the whole texture spans along its longer side, as these vertices
// draw it: from the first triangle, the screen length of a whole unit of u and of v (turned
// quads included), else from the extents of all the vertices.
int SdlRenderer::drawnPixels(const engine::Texture& texture,
                             std::span<const engine::Vertex> vertices) {
    if (vertices.empty()) return 0;
    float across = 0, down = 0;
    if (vertices.size() >= 3) {
        const engine::Vertex &a = vertices[0], &b = vertices[1], &c = vertices[2];
        const float du1 = b.uv.x - a.uv.x, dv1 = b.uv.y - a.uv.y;
        const float du2 = c.uv.x - a.uv.x, dv2 = c.uv.y - a.uv.y;
        const float det = du1 * dv2 - du2 * dv1;
        if (std::fabs(det) > 1e-6f) {
            // Screen position per unit of u and of v: [b-a c-a] times the inverse of the uv steps.
            const engine::Vec2 p1 = b.position - a.position, p2 = c.position - a.position;
            const engine::Vec2 perU = (p1 * dv2 - p2 * dv1) * (1 / det);
            const engine::Vec2 perV = (p2 * du1 - p1 * du2) * (1 / det);
            across = perU.length(), down = perV.length();
        }
    }
    if (across <= 0 || down <= 0) {
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        float u0 = vertices[0].uv.x, u1 = u0, v0 = vertices[0].uv.y, v1 = v0;
        for (const engine::Vertex& v : vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
            v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
        }
        if (u1 - u0 <= 0 || v1 - v0 <= 0) return 0;
        across = (x1 - x0) / (u1 - u0), down = (y1 - y0) / (v1 - v0);
    }
    // A non-square texture spans its longer side in proportion.
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    const float longer = std::max(w, h);
    return static_cast<int>(std::ceil(std::max(across * longer / w, down * longer / h) - 0.01f));
}

void SdlRenderer::drawTriangles(const engine::Texture* texture,
                                std::span<const engine::Vertex> vertices,
                                std::span<const int> indices) {
    if (indices.empty()) return;
    if (texture && texture->kind == engine::TextureKind::Picture)
        texture =
            &engine::TextureLibrary::global().forDrawing(*texture, drawnPixels(*texture, vertices));
    SDL_Texture* tex = texture ? upload(*texture) : nullptr;
    const float h = outputSize().y;
    // Quads in the meshes' own layout go as copies on the software renderer; the first one
    // that does not fit sends the rest through the triangle path, in order.
    size_t done = 0;  // indices drawn
    if (software_ && tex && vertices.size() % 4 == 0 && indices.size() == vertices.size() / 4 * 6) {
        for (size_t qi = 0; qi * 6 < indices.size(); ++qi) {
            const int base = static_cast<int>(qi * 4);
            static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
            bool layout = true;
            for (int k = 0; k < 6 && layout; ++k) layout = indices[qi * 6 + k] == base + kQuad[k];
            if (!layout || !copyQuad(tex, *texture, &vertices[qi * 4], h)) break;
            done = (qi + 1) * 6;
        }
        if (done == indices.size()) return;
    }
    if (done > 0) {
        // The rest, re-based onto its own vertices.
        const size_t firstVertex = done / 6 * 4;
        vertices = vertices.subspan(firstVertex);
        rebased_.resize(indices.size() - done);
        for (size_t i = done; i < indices.size(); ++i)
            rebased_[i - done] = indices[i] - static_cast<int>(firstVertex);
        indices = rebased_;
    }
    vertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vertex& v = vertices[i];
        vertices_[i].position = {v.position.x, h - v.position.y};
        vertices_[i].color = toSdl(v.color);
        vertices_[i].tex_coord = {v.uv.x, 1.0f - v.uv.y};
    }
    if (target_ && softTriangles(tex, texture, indices)) return;
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Triangles (in vertices_) drawn into the surface here, with the pixels SDL's software renderer
// gives them (soft_draw.h), when SDL would draw each of them as a triangle: it takes two that
// share an edge and make an upright rectangle of one colour as a copy or a filled rectangle
// instead, and any such pair leaves the whole call to SDL. A triangle of several colours, or
// one out of the ranges soft_draw covers, is handed to SDL alone, in its turn. Without `tex`
// the triangles are filled with their colour. False when SDL draws the whole call.
bool SdlRenderer::softTriangles(SDL_Texture* tex, const engine::Texture* texture,
                                std::span<const int> indices) {
    if (!target_->pixels || target_->format->format != SDL_PIXELFORMAT_RGBA32 ||
        indices.size() % 3 != 0)
        return false;
    const int count = static_cast<int>(vertices_.size());
    if (count < 3) return false;
    // What SDL refuses (and reports) stays SDL's.
    for (const SDL_Vertex& v : vertices_) {
        const SDL_FPoint uv = v.tex_coord;
        if (tex && !(uv.x >= 0.0f && uv.y >= 0.0f && uv.x <= 1.0f && uv.y <= 1.0f)) return false;
        if (!(std::fabs(v.position.x) < 8192.0f && std::fabs(v.position.y) < 8192.0f)) return false;
    }
    for (const int i : indices)
        if (i < 0 || i >= count) return false;
    auto colour = [&](int k) {
        uint32_t c;
        std::memcpy(&c, &vertices_[static_cast<size_t>(k)].color, sizeof c);
        return c;
    };
    // SDL's test for two triangles drawn as one rectangle, as it makes it.
    auto rectangle = [&](const int* prev, const int* k) {
        int shared = 0;
        for (int j = 0; j < 3; ++j) shared += prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2];
        if (shared != 2) return false;
        auto at = [&](int i) { return vertices_[static_cast<size_t>(i)].position; };
        const SDL_FPoint p0 = at(k[0]), p1 = at(k[1]), p2 = at(k[2]);
        int a, b;
        if (p0.x <= p1.x && p0.y <= p1.y)
            a = (p0.x <= p2.x && p0.y <= p2.y) ? k[0] : k[2];
        else
            a = (p1.x <= p2.x && p1.y <= p2.y) ? k[1] : k[2];
        if (p0.x >= p1.x && p0.y >= p1.y)
            b = (p0.x >= p2.x && p0.y >= p2.y) ? k[0] : k[2];
        else
            b = (p1.x >= p2.x && p1.y >= p2.y) ? k[1] : k[2];
        auto third = [&](const int* t) {
            return t[0] != a && t[0] != b ? t[0] : t[1] != a && t[1] != b ? t[1] : t[2];
        };
        const int c = third(k), c2 = third(prev);
        const SDL_FPoint pa = at(a), pb = at(b);
        auto square = [&](SDL_FPoint pc) {
            return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
        };
        return square(at(c)) && square(at(c2)) && colour(a) == colour(b) &&
               colour(a) == colour(c) && colour(a) == colour(c2);
    };
    for (size_t i = 3; i < indices.size(); i += 3)
        if (rectangle(&indices[i - 3], &indices[i])) return false;

    SDL_RenderFlush(renderer_);  // what is queued lands first
    const SoftSurface surface{static_cast<uint8_t*>(target_->pixels), target_->pitch, target_->w,
                              target_->h};
    const float tw = tex ? static_cast<float>(texture->width()) : 0;
    const float th = tex ? static_cast<float>(texture->height()) : 0;
    bool queued = false;
    for (size_t i = 0; i < indices.size(); i += 3) {
        SDL_Point s[3], d[3];
        for (int j = 0; j < 3; ++j) {
            const SDL_Vertex& v = vertices_[static_cast<size_t>(indices[i + j])];
            s[j] = {static_cast<int>(v.tex_coord.x * tw), static_cast<int>(v.tex_coord.y * th)};
            d[j] = {static_cast<int>(v.position.x) * 2, static_cast<int>(v.position.y) * 2};
        }
        const SDL_Color c = vertices_[static_cast<size_t>(indices[i])].color;
        const int k1 = indices[i + 1], k2 = indices[i + 2];
        const bool oneColour = colour(indices[i]) == colour(k1) && colour(k1) == colour(k2);
        if (oneColour) {
            if (queued) SDL_RenderFlush(renderer_);
            queued = false;
            if (tex ? blitTriangle(texture->image, s, d, c, surface, triangleRow_)
                    : fillTriangle(d, c, surface))
                continue;
        }
        SDL_RenderGeometry(renderer_, tex, vertices_.data(), count, &indices[i], 3);
        queued = true;
    }
    return true;
}

SDL_Texture* SdlRenderer::textTexture(std::string_view utf8, std::string_view font, int pixelSize) {
    const std::string key = textKey(font, pixelSize, utf8);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* tex = nullptr;
    if (TTF_Font* f = fonts_.font(font, pixelSize)) {
        const std::string s(utf8);
        if (SDL_Surface* surf =
                TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            tex = SDL_CreateTextureFromSurface(renderer_, surf);
            SDL_FreeSurface(surf);
            if (tex) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            }
        }
    }
    texts_[key] = {tex, frame_};  // a failure is remembered too, so it is not retried each frame
    return tex;
}

void SdlRenderer::drawTextLine(std::string_view utf8, std::string_view font, int pixelSize,
                               engine::Color color, const std::array<engine::Vec2, 4>& box) {
    SDL_Texture* tex = textTexture(utf8, font, pixelSize);
    if (!tex) return;
    const float h = outputSize().y;
    const SDL_Color c = toSdl(color);
    // SDL's software renderer maps a texture onto triangles in fixed point that runs out for
    // the wide text textures of a large screen (lines came out shuffled from about 2,000 pixels
    // of text, and 7000 x 7000 crashed); an upright line is a plain scaled copy there.
    if (target_ && box[0].y == box[1].y && box[2].y == box[3].y && box[0].x == box[3].x &&
        box[1].x == box[2].x && box[1].x > box[0].x && box[3].y > box[0].y) {
        const SDL_FRect dst{box[0].x, h - box[3].y, box[1].x - box[0].x, box[3].y - box[0].y};
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return;
    }
    static constexpr float kU[4] = {0, 1, 1, 0};
    static constexpr float kV[4] = {1, 1, 0, 0};  // SDL's v runs down
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {box[static_cast<size_t>(i)].x, h - box[static_cast<size_t>(i)].y};
        v[i].color = c;
        v[i].tex_coord = {kU[i], kV[i]};
    }
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, kIdx, 6);
}

// --- Offscreen -----------------------------------------------------------------------------

SdlOffscreenRenderer::SdlOffscreenRenderer(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        engine::Log::error("render: no software renderer: ", SDL_GetError());
        return;
    }
    inner_ = std::make_unique<SdlRenderer>(renderer_, fonts_, false);
    inner_->drawsInto(surface_);
}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
    inner_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

engine::Image SdlOffscreenRenderer::pixels() const {
    engine::Image img(surface_->w, surface_->h);
    SDL_LockSurface(surface_);
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(img.data() + static_cast<size_t>(y) * surface_->w * 4,
                    static_cast<const uint8_t*>(surface_->pixels) +
                        static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(surface_->w) * 4);
    SDL_UnlockSurface(surface_);
    return img;
}

bool SdlOffscreenRenderer::savePng(const std::filesystem::path& file) {
    // A temporary of this write's own (process and count), renamed over the file when whole: two
    // runs writing the same screenshot never write into one temporary.
    static std::atomic<unsigned> writes{0};
    std::filesystem::path tmp = file;
    tmp += "." + std::to_string(::getpid()) + "." + std::to_string(++writes) + ".tmp";
    std::string why;
    SDL_LockSurface(surface_);
    const bool written = writeRgbaPng(tmp.string(), static_cast<const uint8_t*>(surface_->pixels),
                                      surface_->w, surface_->h, surface_->pitch, why);
    SDL_UnlockSurface(surface_);
    if (!written) {
        engine::Log::error("screenshot: cannot write ", file.string(), ": ", why);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        engine::Log::error("screenshot: cannot write ", file.string(), ": ", ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

void installOffscreenRendering() {
    engine::setOffscreenRendererFactory(
        [](int w, int h) -> std::unique_ptr<engine::OffscreenRenderer> {
            auto r = std::make_unique<SdlOffscreenRenderer>(w, h);
            if (!r->ok()) return nullptr;
            return r;
        });
}

}  // namespace platform::sdl

// Frames drawn one after another start from the copy the renderer kept of the last frame's
// unchanged beginning: the software renderer's copy of its surface, or, where frames are drawn
// in textures (a GPU), a copy of that texture, with unchanged frames not drawn at all. Whatever
// the scene does (a clock ticking, pieces flying in, cups shuffling, a finger dragging), every
// frame must come out byte for byte as a whole redraw of the same draw list on a fresh renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_system.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#include "platform/sdl/sdl_renderer.h"
#include "shell/shell_scenes.h"

using namespace engine;
using platform::sdl::SdlOffscreenRenderer;

namespace {

// Draws three rectangles (a, b, c) on a background; what it draws is set between frames.
struct Layers final : EngineSystem, DrawLayer {
    Color background = Color::black();
    std::array<const Texture*, 3> textures{};
    float cx = 0;  // where c stands
    int drawOrder() const override { return 0; }
    void fillDrawList(World&, DrawList& list) override {
        list.setBackground(background);
        for (int i = 0; i < 3; ++i) {
            Mesh m;
            mesh::addRect(m, {i == 2 ? cx : 10.0f * i, 0, 8, 8}, {0, 0, 1, 1}, Color::white());
            list.drawTriangles(textures[i], m.vertices, m.indices);
        }
    }
};

// Names what it is asked to draw, and keeps one copy as a software renderer would.
class KeepingRenderer final : public Renderer {
  public:
    std::string calls;
    Vec2 outputSize() const override { return {64, 16}; }
    void beginFrame(Color) override { calls = "clear"; }
    void endFrame() override {}
    void drawTriangles(const Texture* t, std::span<const Vertex>, std::span<const int>) override {
        calls += " " + (t ? t->name : std::string("solid"));
    }
    void drawTextLine(std::string_view, std::string_view, int, Color,
                      const std::array<Vec2, 4>&) override {}
    TextMeasurer& textMeasurer() override { return measurer_; }
    uint64_t textureStamp(const Texture& t) const override { return t.id; }
    bool keepFrame(uint64_t key) override {
        calls += " [kept]";
        kept_ = key;
        return true;
    }
    bool beginFromKept(uint64_t key) override {
        if (key != kept_) return false;
        calls = "from-kept";
        return true;
    }

  private:
    ApproximateTextMeasurer measurer_;
    uint64_t kept_ = 0;
};

// A renderer that draws each frame in a texture and copies it to the screen, as on a GPU; SDL's
// software renderer stands in for the GPU, its screen a surface read after each frame.
class TextureFrames {
  public:
    TextureFrames(int w, int h) {
        screen_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = screen_ ? SDL_CreateSoftwareRenderer(screen_) : nullptr;
        if (!sdl_) return;
        r_ = std::make_unique<platform::sdl::SdlRenderer>(sdl_, fonts_, false);
        if (!r_->drawsFramesInTextures(true)) r_.reset();
    }
    ~TextureFrames() {
        r_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (screen_) SDL_FreeSurface(screen_);
    }
    bool ok() const { return r_ != nullptr; }
    Renderer& renderer() { return *r_; }
    TextMeasurer& textMeasurer() { return fonts_; }
    Image pixels() const {
        Image img(screen_->w, screen_->h);
        for (int y = 0; y < screen_->h; ++y)
            std::memcpy(img.data() + static_cast<size_t>(y) * screen_->w * 4,
                        static_cast<const uint8_t*>(screen_->pixels) +
                            static_cast<size_t>(y) * screen_->pitch,
                        static_cast<size_t>(screen_->w) * 4);
        return img;
    }

  private:
    SDL_Surface* screen_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    platform::sdl::SdlFonts fonts_;
    std::unique_ptr<platform::sdl::SdlRenderer> r_;
};

TEST(FrameReuse, OnlyWhatFollowsTheFirstChangeIsDrawnAgain) {
    World world(World::Options{});
    auto* display = world.addSystem(std::make_unique<Display>());
    auto* layers = world.addSystem(std::make_unique<Layers>());
    Texture a, b, c;
    a.name = "a", b.name = "b", c.name = "c";
    a.id = 101, b.id = 102, c.id = 103;
    layers->textures = {&a, &b, &c};
    KeepingRenderer r;
    struct Step {
        const char* change;
        const char* drawn;
    };
    const Step steps[] = {
        {"first frame", "clear a b c"},     // nothing to compare with
        {"nothing", "clear a b c [kept]"},  // the copy is taken at the end
        {"nothing", "from-kept"},           // and the whole frame comes from it
        {"c moves", "clear a b [kept] c"},  // the copy was past the change: redrawn
        {"c moves", "from-kept c"},
        {"b's pixels", "clear a [kept] b c"},  // same place, new pixels (a new id)
        {"nothing", "from-kept b c [kept]"},   // settled: the copy moves on
        {"background", "clear a b c"},         // a new background changes everything
    };
    for (const Step& step : steps) {
        const std::string change = step.change;
        if (change == "c moves") layers->cx += 10;
        if (change == "b's pixels") b.id = 202;
        if (change == "background") layers->background = Color::white();
        display->drawWith(world, r);
        EXPECT_EQ(r.calls, step.drawn) << "after: " << change;
    }

    // Another renderer has no copy under the key: it draws the whole frame.
    KeepingRenderer other;
    display->drawWith(world, other);
    EXPECT_EQ(other.calls, "clear a b c [kept]");
}

struct Case {
    const char* scene;
    int difficulty;
    int frames;  // at 1/20 s each
    bool drag;   // a finger circles over the middle of the screen the whole time
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.scene << " d" << c.difficulty;
}

class FrameReuse : public ::testing::TestWithParam<Case> {};

TEST_P(FrameReuse, EveryFrameIsWhatAWholeRedrawDraws) {
    const Case c = GetParam();
    registerShellScenes();
    platform::sdl::installImageCodec();
    // The scene played twice: drawn into a surface, then in textures.
    for (const bool textures : {false, true}) {
        SCOPED_TRACE(textures ? "in textures" : "into a surface");
        SceneRunner::Options o;
        o.difficulty = c.difficulty;
        o.dt = 1.0 / 20.0;
        o.screenSize = {320, 200};
        SceneRunner runner(o);
        AudioSystem::installRecorder(runner.world());
        ASSERT_TRUE(runner.load(c.scene));
        SdlOffscreenRenderer surface(320, 200);
        TextureFrames inTextures(320, 200);
        ASSERT_TRUE(surface.ok());
        ASSERT_TRUE(inTextures.ok());
        Renderer& drawn = textures ? inTextures.renderer() : surface;
        Display& display = *runner.world().system<Display>();
        display.setTextMeasurer(&surface.textMeasurer());
        if (c.drag) runner.touchBegin({160, 100}, 1);
        for (int f = 0; f < c.frames; ++f) {
            if (c.drag)
                runner.touchMove({160 + 60 * std::cos(f * 0.3f), 100 + 60 * std::sin(f * 0.3f)}, 1);
            else
                runner.frame();
            display.drawWith(runner.world(), drawn);
            Image a, b;
            if (textures) {
                TextureFrames whole(320, 200);
                ASSERT_TRUE(whole.ok());
                display.lastFrame().replay(whole.renderer());
                a = inTextures.pixels(), b = whole.pixels();
            } else {
                SdlOffscreenRenderer whole(320, 200);
                ASSERT_TRUE(whole.ok());
                display.lastFrame().replay(whole);
                a = surface.pixels(), b = whole.pixels();
            }
            ASSERT_EQ(std::memcmp(a.data(), b.data(), a.byteSize()), 0)
                << c.scene << " differs from a whole redraw at frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FrameReuse,
    ::testing::Values(Case{"MainMenu", 1, 40, false},       // idle motion, then at rest
                      Case{"Game6_Find", 3, 60, false},     // the clock's digits change
                      Case{"Game8_Puzzle", 3, 140, false},  // pieces hidden, then flying in
                      Case{"Game12_Cup", 2, 120, false},    // cups shuffling over a still table
                      Case{"Game7_Shapes", 1, 60, false},   // turned pictures
                      Case{"Game9_Maze", 3, 60, true}),     // the ball dragged around the board
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.scene); });

}  // namespace

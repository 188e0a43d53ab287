// What gets drawn and in which order: world by z under the canvases, groups, fills, nine-patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"

using namespace engine;

namespace {

// Remembers each draw call: the texture's name (or "text:..."), its alpha and its area.
class RecordingRenderer final : public Renderer {
  public:
    struct Call {
        std::string what;
        float alpha;
        float area;
        Vec2 first;
        float red = 1;
    };
    std::vector<Call> calls;

    Vec2 outputSize() const override { return {1280, 720}; }
    void beginFrame(Color) override { calls.clear(); }
    void endFrame() override {}
    void drawTriangles(const Texture* t, std::span<const Vertex> v,
                       std::span<const int> idx) override {
        float area = 0;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                       c = v[idx[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        calls.push_back({t ? t->name : "solid", v.empty() ? 0 : v[0].color.a, area,
                         v.empty() ? Vec2{} : v[0].position, v.empty() ? 0 : v[0].color.r});
    }
    void drawTextLine(std::string_view s, std::string_view, int, Color c,
                      const std::array<Vec2, 4>& box) override {
        calls.push_back({"text:" + std::string(s), c.a, 0, box[0], c.r});
    }
    TextMeasurer& textMeasurer() override { return measurer; }
    ApproximateTextMeasurer measurer;

    // The red channel of each call, as "what=red" (the tint of a pressed control shows there).
    std::string reds() const {
        std::string s;
        for (const Call& c : calls)
            s += (s.empty() ? "" : " ") + c.what + "=" + std::to_string(c.red).substr(0, 4);
        return s;
    }

    std::string order() const {
        std::string s;
        for (const Call& c : calls) s += (s.empty() ? "" : " ") + c.what;
        return s;
    }
};

Texture named(const std::string& name, int w = 100, int h = 100) {
    Texture t;
    t.name = name;
    t.image = Image(w, h);
    static uint64_t next = 0x7e570000;
    t.id = ++next;
    return t;
}

class UiDrawTest : public ::testing::Test {
  protected:
    void draw() { runner.world().system<Display>()->drawWith(runner.world(), renderer); }
    SceneRunner runner;
    RecordingRenderer renderer;
};

TEST_F(UiDrawTest, WorldByDepthThenCanvasesInTheirOrder) {
    static Texture far = named("far"), mid = named("mid"), near = named("near"),
                   panel = named("panel"), overlay = named("overlay");
    World& w = runner.world();
    SceneObject* cam = w.createObject("Camera");
    cam->addComponent<Camera>();
    auto sprite = [&](const char* name, const Texture* t, float z) {
        SceneObject* o = w.createObject(name);
        o->transform().localPosition = {0, 0, z};
        o->addComponent<SpriteRenderer>()->sprite = t;
        return o;
    };
    sprite("Mid", &mid, 0);
    sprite("Near", &near, -2);
    sprite("Far", &far, 3);
    sprite("Hidden", &near, -5)->setActive(false);
    // The overlay canvas is created first but sorts above the other.
    SceneObject* top = createCanvas(w, "Top", 1);
    createUiObject(w, "Overlay", top)->addComponent<RawImageWidget>()->texture = &overlay;
    SceneObject* base = createCanvas(w, "Base", 0);
    createUiObject(w, "Panel", base)->addComponent<ImageWidget>()->sprite = &panel;
    SceneObject* off = createUiObject(w, "Off", base);
    off->addComponent<RawImageWidget>()->setEnabled(false);  // a disabled widget draws nothing

    draw();
    EXPECT_EQ(renderer.order(), "far mid near panel overlay");
    // A 100 px sprite at 100 px per unit is one unit: 72 px on a 720 px screen of 10 units.
    EXPECT_NEAR(renderer.calls[1].area, 72 * 72, 1);
}

// A layer of its own between world space and the canvases: any system may draw in the frame.
class BetweenLayer : public EngineSystem, public DrawLayer {
  public:
    const Texture* texture = nullptr;
    int drawOrder() const override { return (kWorldSpaceDrawOrder + kCanvasDrawOrder) / 2; }
    void fillDrawList(World&, DrawList& list) override {
        const Vertex v[3] = {{{0, 0}, {}, Color::white()},
                             {{10, 0}, {}, Color::white()},
                             {{0, 10}, {}, Color::white()}};
        const int idx[3] = {0, 1, 2};
        list.drawTriangles(texture, v, idx);
        list.drawTextLine("between", "Andika", 20, Color::white(), {});
    }
};

TEST_F(UiDrawTest, EveryLayerFillsTheOneListInItsOrderAndTheListReplaysIt) {
    static Texture sprite = named("sprite"), panel = named("panel"), mark = named("mark");
    World& w = runner.world();
    // Added first, drawn between the others by its order.
    w.addSystem(std::make_unique<BetweenLayer>())->texture = &mark;
    SceneObject* cam = w.createObject("Camera");
    cam->addComponent<Camera>()->backgroundColor = Color::hex(0x102030);
    w.createObject("Sprite")->addComponent<SpriteRenderer>()->sprite = &sprite;
    SceneObject* canvas = createCanvas(w, "Canvas");
    createUiObject(w, "Panel", canvas)->addComponent<ImageWidget>()->sprite = &panel;
    draw();
    EXPECT_EQ(renderer.order(), "sprite mark text:between panel");
    EXPECT_NEAR(renderer.calls[1].area, 50, 1e-3) << "each call keeps its own triangles";
    const DrawList& list = w.system<Display>()->lastFrame();
    EXPECT_EQ(list.commandCount(), 4u);
    EXPECT_EQ(list.background(), Color::hex(0x102030));
    draw();  // a second frame starts from an empty list
    EXPECT_EQ(renderer.order(), "sprite mark text:between panel");
}

// Art made on first draw gets its pixels from whatever draws it, before the renderer sees it,
// and art that is not drawn is never made.
TEST_F(UiDrawTest, PendingPixelsAreMadeByTheirFirstDrawOnly) {
    static Texture sprite = named("sprite"), panel = named("panel"), hidden = named("hidden");
    std::vector<std::string> made;
    for (Texture* t : {&sprite, &panel, &hidden})
        t->pending = [t, &made] {
            made.push_back(t->name);
            t->id += 1000;  // new pixels, a new id
        };
    World& w = runner.world();
    w.createObject("Camera")->addComponent<Camera>();
    w.createObject("Sprite")->addComponent<SpriteRenderer>()->sprite = &sprite;
    SceneObject* canvas = createCanvas(w, "Canvas");
    createUiObject(w, "Panel", canvas)->addComponent<ImageWidget>()->sprite = &panel;
    SceneObject* off = createUiObject(w, "Off", canvas);
    off->addComponent<ImageWidget>()->sprite = &hidden;
    off->setActive(false);
    draw();
    EXPECT_EQ(made, (std::vector<std::string>{"sprite", "panel"}));
    EXPECT_EQ(renderer.order(), "sprite panel");
    // The list holds the made pixels: its ids are the new ones.
    for (const Texture* t : {&sprite, &panel}) EXPECT_FALSE(t->pending);
    draw();
    EXPECT_EQ(made.size(), 2u);  // made once
    EXPECT_TRUE(hidden.pending);
    hidden.pending = nullptr;  // it holds `made`
}

TEST_F(UiDrawTest, GroupsMultiplyAlphaAndHideWhatIsFullyTransparent) {
    World& w = runner.world();
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* outer = createUiObject(w, "Outer", canvas);
    outer->addComponent<TransparencyGroup>()->alpha = 0.5f;
    SceneObject* inner = createUiObject(w, "Inner", outer);
    inner->addComponent<TransparencyGroup>()->alpha = 0.5f;
    auto* img = inner->addComponent<ImageWidget>();
    img->setColor(Color{1, 1, 1, 0.8f});
    auto* label = inner->addComponent<TextLabel>();
    label->text = "Hola";
    draw();
    ASSERT_EQ(renderer.order(), "solid text:Hola");
    EXPECT_FLOAT_EQ(renderer.calls[0].alpha, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(renderer.calls[1].alpha, 0.25f);

    outer->getComponent<TransparencyGroup>()->alpha = 0;
    draw();
    EXPECT_EQ(renderer.order(), "");
}

TEST_F(UiDrawTest, APressedControlDarkensWithEverythingDrawnOnIt) {
    World& w = runner.world();
    SceneObject* canvas = createCanvas(w, "Canvas");
    // A button whose art is all in its children (the menu's difficulty button), and a hold
    // control beside it (the parents' padlock).
    SceneObject* button = createUiObject(w, "Button", canvas);
    button->rect()->sizeDelta = {200, 200};
    button->rect()->setAnchoredPosition({-300, 0});
    button->addComponent<ImageWidget>()->setColor(Color::clear());
    button->addComponent<Button>();
    createUiObject(w, "Picture", button)->addComponent<ImageWidget>();
    auto* label = createUiObject(w, "Text", button)->addComponent<TextLabel>();
    label->text = "Go";
    SceneObject* hold = createUiObject(w, "Hold", canvas);
    hold->rect()->sizeDelta = {200, 200};
    hold->rect()->setAnchoredPosition({300, 0});
    hold->addComponent<ImageWidget>();
    hold->addComponent<PointerEvents>();

    draw();
    EXPECT_EQ(renderer.reds(), "solid=1.00 text:Go=1.00 solid=1.00");
    runner.press({340, 360});
    draw();
    EXPECT_EQ(renderer.reds(), "solid=0.75 text:Go=0.75 solid=1.00");
    runner.release({340, 360});
    runner.press({940, 360});
    draw();
    EXPECT_EQ(renderer.reds(), "solid=1.00 text:Go=1.00 solid=0.75");
    runner.release({940, 360});
    // A button that cannot be used does not look pressed.
    button->getComponent<Button>()->interactable = false;
    runner.press({340, 360});
    draw();
    EXPECT_EQ(renderer.reds(), "solid=1.00 text:Go=1.00 solid=1.00");
}

TEST_F(UiDrawTest, FillAmountsCoverTheirShareOfTheRectangle) {
    World& w = runner.world();
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* o = createUiObject(w, "Bar", canvas);
    o->rect()->sizeDelta = {200, 120};
    auto* img = o->addComponent<ImageWidget>();
    img->type = ImageType::Filled;
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
        for (int origin = 0; origin < (method == FillMethod::Radial360 ? 4 : 2); ++origin)
            for (bool clockwise : {true, false})
                // Radial fills sweep by angle, so only eighths (corner to side middle)
                // cover exactly their share; strips cover any amount exactly.
                for (float amount :
                     {0.0f, 0.125f, 0.25f, 0.3f, 0.375f, 0.5f, 0.625f, 0.8f, 0.875f, 1.0f}) {
                    const bool eighth = std::fmod(amount * 8, 1.0f) == 0;
                    if (method == FillMethod::Radial360 && !eighth) continue;
                    img->fillMethod = method;
                    img->fillOrigin = origin;
                    img->fillClockwise = clockwise;
                    img->setFillAmount(amount);
                    draw();
                    const float area = renderer.calls.empty() ? 0 : renderer.calls[0].area;
                    EXPECT_NEAR(area, 200 * 120 * amount, 1)
                        << static_cast<int>(method) << " origin " << origin << " amount " << amount;
                }
    // Out-of-range amounts are clamped, so the meter is never below empty or above full.
    img->setFillAmount(1.4f);
    EXPECT_EQ(img->fillAmount(), 1);
    img->setFillAmount(-0.05f);
    EXPECT_EQ(img->fillAmount(), 0);
    img->setFillAmount(std::nanf(""));
    EXPECT_EQ(img->fillAmount(), 0);
}

TEST(Mesh, RadialFillSweepsFromItsOriginInItsDirection) {
    // A quarter from the top, clockwise, is the upper-right quarter of the square.
    Mesh m;
    mesh::addFilled(m, {0, 0, 100, 100}, {0, 0, 1, 1}, FillMethod::Radial360, 2, 0.25f, true,
                    Color::white());
    for (const Vertex& v : m.vertices) {
        EXPECT_GE(v.position.x, 50 - 1e-3);
        EXPECT_GE(v.position.y, 50 - 1e-3);
        // Texture coordinates follow the position.
        EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-5);
    }
    m.clear();
    mesh::addFilled(m, {0, 0, 100, 100}, {0, 0, 1, 1}, FillMethod::Radial360, 2, 0.25f, false,
                    Color::white());
    for (const Vertex& v : m.vertices) EXPECT_LE(v.position.x, 50 + 1e-3);
}

TEST(Mesh, NinePatchKeepsBordersAndShrinksThemWhenTheyDoNotFit) {
    auto columns = [](const Mesh& m) {
        std::vector<float> xs;
        for (const Vertex& v : m.vertices)
            if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end())
                xs.push_back(v.position.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    Mesh m;
    mesh::addSliced(m, {0, 0, 300, 80}, {0, 0, 1, 1}, {40, 20, 40, 20}, {0.2f, 0.2f, 0.2f, 0.2f},
                    true, Color::white());
    EXPECT_EQ(columns(m), (std::vector<float>{0, 40, 260, 300}));
    EXPECT_EQ(m.indices.size(), 9u * 6);
    // 60 wide with 40 + 40 of borders: both shrink to 30 and the middle column vanishes.
    m.clear();
    mesh::addSliced(m, {0, 0, 60, 80}, {0, 0, 1, 1}, {40, 20, 40, 20}, {0.2f, 0.2f, 0.2f, 0.2f},
                    false, Color::white());
    EXPECT_EQ(columns(m), (std::vector<float>{0, 30, 60}));
    EXPECT_EQ(m.indices.size(), 6u * 6);  // no centre, no zero-width middle column
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    SceneRunner::Options wide;
    wide.screenSize = {2400, 1080};
    SceneRunner noCamera(wide);
    EXPECT_NEAR(Camera::mainAspect(noCamera.world()), 2400.0f / 1080, 1e-5);

    SceneRunner runner;
    SceneObject* o = runner.world().createObject("Camera");
    o->transform().localPosition = {3, -1, -10};
    Camera* c = o->addComponent<Camera>();
    c->orthographicSize = 4;  // 8 units on 720 px: 90 px a unit
    EXPECT_NEAR(c->aspect(), 1280.0f / 720, 1e-5);
    const Vec3 centre = c->screenToWorldPoint({640, 360, 0});
    EXPECT_NEAR(centre.x, 3, 1e-4);
    EXPECT_NEAR(centre.y, -1, 1e-4);
    const Vec3 corner = c->screenToWorldPoint({0, 720, 0});
    EXPECT_NEAR(corner.x, 3 - 640.0f / 90, 1e-4);
    EXPECT_NEAR(corner.y, -1 + 4, 1e-4);
    const Vec3 back = c->worldToScreenPoint({5, 2, 0});
    EXPECT_NEAR(back.x, 640 + 2 * 90, 1e-3);
    EXPECT_NEAR(back.y, 360 + 3 * 90, 1e-3);

    // A switched-off camera does not hide an enabled one further down the same tree.
    c->setEnabled(false);
    Camera* other = runner.world().createObject("Close-up", o)->addComponent<Camera>();
    EXPECT_EQ(Camera::main(runner.world()), other);
}

}  // namespace

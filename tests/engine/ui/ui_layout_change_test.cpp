// The layout pass after a UI has been at rest: whatever changes (deep down, the screen, a text,
// the hierarchy, a group's own state) is laid out in the next pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// Children left to right at their preferred widths, as tall as the row; the row's preferred
// width is theirs together.
class Row : public LayoutGroup {
  public:
    void setLayout() override {
        float x = 0;
        for (UiRect* c : rectChildren()) {
            const float width = preferredSizeOf(c->object()).x;
            setChildAlongAxis(*c, 0, x, width);
            setChildAlongAxis(*c, 1, 0, groupSize().y);
            x += width;
        }
    }
    Vec2 preferredSize() const override {
        float width = 0;
        for (UiRect* c : rectChildren()) width += preferredSizeOf(c->object()).x;
        return {width, groupSize().y};
    }
    std::string typeName() const override { return "Row"; }
};

// Puts its first child `shift` units from its left edge: a result that depends on state no
// rectangle holds.
class Shifted : public LayoutGroup {
  public:
    float shift = 0;
    void setLayout() override {
        const auto children = rectChildren();
        if (!children.empty()) setChildAlongAxis(*children[0], 0, shift, 10);
    }
    std::string typeName() const override { return "Shifted"; }
};

// Makes its parent `width` wide while the parent's other children are being laid out.
class WidenParent : public LayoutGroup {
  public:
    float width = 0;
    void setLayout() override { object().rect()->parentRect()->sizeDelta.x = width; }
    std::string typeName() const override { return "WidenParent"; }
};

class UiLayoutChangeTest : public ::testing::Test {
  protected:
    World& w() { return runner.world(); }
    void layout() { runner.ui().layoutNow(w()); }
    // A few passes with nothing changing, so every rectangle has a position to keep.
    void rest() {
        for (int i = 0; i < 3; ++i) layout();
    }
    void setScreen(Vec2 s) { w().system<Display>()->setSize(s); }
    SceneObject* canvas() {
        if (!canvas_) canvas_ = createCanvas(w(), "Canvas");
        return canvas_;
    }
    SceneObject* add(const std::string& name, SceneObject* parent) {
        return createUiObject(w(), name, parent);
    }
    TextLabel* label(const std::string& name, SceneObject* parent, const std::string& text) {
        auto* t = add(name, parent)->addComponent<TextLabel>();
        t->fontSize = 20;  // the approximate measurer: 11 units a character
        t->text = text;
        t->sizeToWidth = true;
        return t;
    }
    Vec2 screenPos(const SceneObject* o) const { return o->transform().position().xy(); }

    // Every active rectangle under `o` sits exactly where its placement puts it in its
    // parent's rectangle as that is now, as a pass from nothing would put it.
    static void expectPlacedAsFromScratch(const SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (const UiRect* r = o.rect()) {
            const UiRect* p = r->parentRect();
            const Vec2 want = layout::pivotInParent(p ? p->rect() : Rect{}, r->placement());
            EXPECT_EQ(o.transform().localPosition.xy(), want) << o.path();
        }
        for (const auto& c : o.children()) expectPlacedAsFromScratch(*c);
    }

    SceneRunner runner;
    SceneObject* canvas_ = nullptr;
};

TEST_F(UiLayoutChangeTest, AnyChangeUnderARestingTreeIsLaidOutInTheNextPass) {
    // Canvas > Panel (stretched, 20 in) > Box (upper-left) > Inner (stretched) > Leaf, and a
    // Shifted group with one child beside Box.
    SceneObject* panel = add("Panel", canvas());
    panel->rect()->stretchToParent();
    panel->rect()->sizeDelta = {-40, -40};
    SceneObject* box = add("Box", panel);
    box->rect()->setAnchors({0, 1}, {0, 1});
    box->rect()->pivot = {0, 1};
    box->rect()->sizeDelta = {300, 200};
    SceneObject* inner = add("Inner", box);
    inner->rect()->stretchToParent();
    SceneObject* leaf = add("Leaf", inner);
    leaf->rect()->sizeDelta = {50, 50};
    SceneObject* hidden = add("Hidden", inner);
    hidden->rect()->setAnchors({1, 1}, {1, 1});
    hidden->setActive(false);
    SceneObject* shifter = add("Shifter", panel);
    auto* shifted = shifter->addComponent<Shifted>();
    SceneObject* moved = add("Moved", shifter);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a leaf's size field",
         [&] {
             leaf->rect()->sizeDelta = {80, 20};
         },
         [] {}},
        {"a middle rectangle's size, which moves its children",
         [&] {
             box->rect()->sizeDelta = {500, 400};
         },
         // Box's upper-left corner is at (20, 700); the leaf stays centred in it.
         [&] {
             expectNear(screenPos(leaf), {270, 500});
         }},
        {"a middle rectangle's anchors",
         [&] {
             box->rect()->setAnchors({0.5f, 0}, {1, 1});
         },
         [] {}},
        {"a pivot",
         [&] {
             inner->rect()->pivot = {0, 0};
         },
         [] {}},
        {"a leaf's transform, which becomes its anchored position",
         [&] { leaf->transform().localPosition.x += 7; },
         [&] { EXPECT_NEAR(leaf->rect()->anchoredPosition().x, 7, 1e-4f); }},
        {"an anchored position",
         [&] {
             leaf->rect()->setAnchoredPosition({-15, 4});
         },
         [] {}},
        {"an inactive branch turned on", [&] { hidden->setActive(true); }, [] {}},
        {"a group's own state", [&] { shifted->shift = 90; },
         [&] { EXPECT_NEAR(moved->rect()->anchoredPosition().x, 95, 1e-4f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rest();
        c.change();
        layout();
        expectPlacedAsFromScratch(*canvas());
        c.check();
    }
}

TEST_F(UiLayoutChangeTest, AResizedScreenLaysOutEverything) {
    SceneObject* corner = add("Corner", canvas());
    corner->rect()->setAnchors({1, 0}, {1, 0});
    corner->rect()->pivot = {1, 0};
    corner->rect()->sizeDelta = {200, 100};
    SceneObject* deep = add("Deep", add("Middle", corner));
    deep->rect()->setAnchors({0, 0}, {0, 0});
    deep->rect()->pivot = {0, 0};
    rest();
    expectNear(screenPos(deep), {1280 - 150, 0});  // Middle is 100 x 100, centred in Corner

    // 4:3: the canvas is 960 x 720 units, each 768 / 720 pixels.
    setScreen({1024, 768});
    layout();
    expectPlacedAsFromScratch(*canvas());
    const float px = 768.0f / 720;
    expectNear(screenPos(deep), {(960 - 150) * px, 0});
}

TEST_F(UiLayoutChangeTest, ANewTextResizesItsLabelAndWhatIsPlacedAfterIt) {
    SceneObject* row = add("Row", canvas());
    row->rect()->setAnchors({0, 1}, {0, 1});
    row->rect()->pivot = {0, 1};
    row->rect()->sizeDelta = {0, 40};
    auto* group = row->addComponent<Row>();
    group->sizeToWidth = true;
    TextLabel* first = label("First", row, "ABC");
    TextLabel* second = label("Second", row, "DE");
    SceneObject* tail = add("Tail", &second->object());
    tail->rect()->stretchToParent();  // follows Second's size
    rest();
    EXPECT_EQ(second->object().rect()->anchoredPosition().x, 33 + 11);
    EXPECT_EQ(row->rect()->size().x, 55);

    first->text = "ABCDEFG";
    layout();
    EXPECT_EQ(first->object().rect()->size().x, 77);
    EXPECT_EQ(second->object().rect()->anchoredPosition().x, 77 + 11);
    EXPECT_EQ(row->rect()->size().x, 99);
    second->text = "DEFG";
    layout();
    EXPECT_EQ(tail->rect()->size().x, 44);
    expectPlacedAsFromScratch(*canvas());

    // A wrapped label as wide as its parent: a narrower parent breaks it into more lines.
    SceneObject* column = add("Column", canvas());
    column->rect()->sizeDelta = {120, 300};
    TextLabel* para = label("Paragraph", column, "AAAA BBBB CCCC");  // 44 + 11 a word
    para->sizeToWidth = false;
    para->sizeToHeight = true;
    para->object().rect()->setAnchors({0, 1}, {1, 1});
    para->object().rect()->sizeDelta.x = 0;
    rest();
    EXPECT_EQ(para->object().rect()->size().y, 50);  // "AAAA BBBB" and "CCCC", 25 a line
    column->rect()->sizeDelta.x = 60;
    layout();
    EXPECT_EQ(para->object().rect()->size().y, 75);
    expectPlacedAsFromScratch(*canvas());
}

TEST_F(UiLayoutChangeTest, AReparentedObjectIsLaidOutInItsNewPlaceAndLeavesAGapClosed) {
    auto row = [&](const std::string& name, float y) {
        SceneObject* o = add(name, canvas());
        o->rect()->setAnchors({0, 1}, {0, 1});
        o->rect()->pivot = {0, 1};
        o->rect()->sizeDelta = {400, 40};
        o->rect()->setAnchoredPosition({0, y});
        o->addComponent<Row>();
        return o;
    };
    SceneObject* top = row("Top", 0);
    SceneObject* bottom = row("Bottom", -100);
    std::vector<SceneObject*> items;
    for (const char* name : {"A", "B", "C"}) items.push_back(&label(name, top, "XX")->object());
    SceneObject* d = &label("D", bottom, "XXX")->object();
    rest();
    expectNear(screenPos(items[2]), {44 + 11, 700});

    items[1]->setParent(bottom, false);
    layout();
    expectPlacedAsFromScratch(*canvas());
    expectNear(screenPos(items[2]), {22 + 11, 700});  // where B was
    expectNear(screenPos(items[1]), {33 + 11, 600});  // after D
    expectNear(screenPos(d), {16.5f, 600});

    // Sibling order counts too.
    items[1]->setAsFirstSibling();
    layout();
    expectNear(screenPos(items[1]), {11, 600});
    expectNear(screenPos(d), {22 + 16.5f, 600});
}

TEST_F(UiLayoutChangeTest, AGroupThatResizesItsParentIsSeenByTheChildrenAfterIt) {
    SceneObject* parent = add("Parent", canvas());
    parent->rect()->sizeDelta = {100, 100};
    auto* widen = add("Widen", parent)->addComponent<WidenParent>();
    SceneObject* stretched = add("Stretched", parent);
    stretched->rect()->stretchToParent();
    SceneObject* corner = add("Corner", stretched);
    corner->rect()->setAnchors({1, 1}, {1, 1});
    widen->width = 100;
    rest();

    // In the same pass the group runs in, the siblings after it see the new width.
    widen->width = 300;
    layout();
    EXPECT_EQ(stretched->rect()->size().x, 300);
    expectPlacedAsFromScratch(*canvas());
    expectNear(screenPos(corner), {640 + 150, 360 + 50});
}

}  // namespace

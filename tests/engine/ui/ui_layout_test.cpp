// The layout pass on a live canvas: nested rectangles, screen sizes, transforms, grids, labels.
#include <gtest/gtest.h>

#include "engine/render/display.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

void expectNear(Vec2 got, Vec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

class UiLayoutTest : public ::testing::Test {
  protected:
    World& w() { return runner.world(); }
    void layout() { runner.ui().layoutNow(w()); }
    void setScreen(Vec2 s) { w().system<Display>()->setSize(s); }
    SceneObject* canvas() {
        if (!canvas_) canvas_ = createCanvas(w(), "Canvas");
        return canvas_;
    }
    SceneObject* add(const std::string& name, SceneObject* parent) {
        return createUiObject(w(), name, parent);
    }
    SceneRunner runner;
    SceneObject* canvas_ = nullptr;
};

TEST_F(UiLayoutTest, NestedRectanglesFollowTheScreenInPixels) {
    // A panel in the upper-right corner, and a button centred in the panel's lower half.
    SceneObject* panel = add("Panel", canvas());
    UiRect* p = panel->rect();
    p->anchorMin = p->anchorMax = p->pivot = {1, 1};
    p->sizeDelta = {400, 200};
    p->setAnchoredPosition({-20, -20});
    SceneObject* button = add("Button", panel);
    UiRect* b = button->rect();
    b->setAnchors({0, 0}, {1, 0.5f});
    b->sizeDelta = {-40, -20};

    struct Case {
        Vec2 screen;
        Vec2 panelMin, panelMax, buttonCentre;
    };
    const Case cases[] = {
        {{1280, 720}, {860, 500}, {1260, 700}, {1060, 550}},
        // Scaled by 1.5: every distance in canvas units grows with the screen.
        {{1920, 1080}, {1290, 750}, {1890, 1050}, {1590, 825}},
        // Wider screen: the corner anchor carries the panel to the new right edge.
        {{2400, 1080}, {1770, 750}, {2370, 1050}, {2070, 825}},
    };
    for (const Case& c : cases) {
        setScreen(c.screen);
        layout();
        const auto corners = p->worldCorners();
        expectNear(corners[0], c.panelMin);
        expectNear(corners[2], c.panelMax);
        expectNear(b->worldCenter(), c.buttonCentre);
        EXPECT_EQ(p->anchoredPosition(), (Vec2{-20, -20}));  // the anchored position stays
    }
}

TEST_F(UiLayoutTest, TransformMovesAreAdoptedAsAnchoredPositions) {
    SceneObject* board = add("Board", canvas());
    board->rect()->pivot = {0, 0};
    board->rect()->sizeDelta = {600, 400};
    board->rect()->setAnchoredPosition({-300, -200});  // centred; its pivot at (340, 160)
    SceneObject* card = add("Card", board);
    UiRect* r = card->rect();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};

    // A local position is the pivot's place relative to the parent's pivot.
    card->transform().localPosition = {30, 40, 0};
    expectNear(r->anchoredPosition(), {30, 40});
    // A world position (screen pixels) works the same way.
    card->transform().setPosition({340 + 100, 160 + 50, 0});  // board's pivot is at (340, 160)
    layout();
    expectNear(r->anchoredPosition(), {100, 50});
    expectNear(card->transform().position().xy(), {440, 210});
    // An anchored position set through the rectangle moves the transform at once.
    r->setAnchoredPosition({5, 6});
    expectNear(card->transform().localPosition.xy(), {5, 6});
    // The parent's pivot moves to its centre, which moves the parent about that point; the
    // card keeps its anchored position and so follows the parent's lower-left corner.
    board->rect()->pivot = {0.5f, 0.5f};
    layout();
    expectNear(r->anchoredPosition(), {5, 6});
    expectNear(card->transform().position().xy(), {340 + 5 - 300, 160 + 6 - 200});
}

TEST_F(UiLayoutTest, ScreenPointsToTurnedAndScaledRectangles) {
    SceneObject* o = add("Turned", canvas());
    o->rect()->sizeDelta = {200, 100};
    o->rect()->setAnchoredPosition({100, 0});
    o->transform().localEulerAngles = {0, 0, 90};
    o->transform().localScale = {2, 1, 1};
    layout();
    UiRect* r = o->rect();
    // Centre at (740, 360); local x runs up the screen and is doubled.
    expectNear(*r->screenToLocal({740, 360}), {0, 0});
    expectNear(*r->screenToLocal({740, 560}), {100, 0});
    expectNear(*r->screenToLocal({690, 360}), {0, 50});
    EXPECT_TRUE(r->containsScreenPoint({740, 550}));   // 95 local units along x
    EXPECT_FALSE(r->containsScreenPoint({800, 360}));  // 60 px right is local y -60
    o->transform().localScale = {0, 1, 1};
    EXPECT_FALSE(r->containsScreenPoint({740, 360}));  // collapsed: nothing to hit
    // Turned about y (a card halfway through a flip) it narrows on screen; edge-on it is gone.
    o->transform().localScale = {1, 1, 1};
    o->transform().localEulerAngles = {0, 60, 0};
    expectNear(*r->screenToLocal({790, 360}), {100, 0});
    EXPECT_FALSE(r->containsScreenPoint({800, 360}));
    o->transform().localEulerAngles = {0, 90, 0};
    EXPECT_FALSE(r->screenToLocal({740, 360}));
}

TEST_F(UiLayoutTest, GridPlacesActiveChildrenAndLeavesThemWhenDisabled) {
    SceneObject* grid = add("Grid", canvas());
    grid->rect()->sizeDelta = {300, 300};
    auto* g = grid->addComponent<GridLayout>();
    g->cellSize = {100, 50};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) {
        SceneObject* c = add("Cell" + std::to_string(i), grid);
        c->rect()->pivot = {0, 1};
        c->transform().localScale = {0.5f, 0.5f, 1};  // scale does not change the places
        cells.push_back(c);
    }
    cells[1]->setActive(false);
    layout();
    // The grid's upper-left corner is at (490, 510) on screen.
    expectNear(cells[0]->transform().position().xy(), {490, 510});
    expectNear(cells[2]->transform().position().xy(), {590, 510});  // takes the inactive's cell
    expectNear(cells[4]->transform().position().xy(), {490, 460});
    EXPECT_EQ(cells[0]->rect()->size(), (Vec2{100, 50}));
    // Sized to its content: two rows of four active children.
    g->sizeToHeight = true;
    layout();
    EXPECT_EQ(grid->rect()->size(), (Vec2{300, 100}));
    expectNear(cells[0]->transform().position().xy(), {490, 410});

    g->setEnabled(false);
    cells[1]->setActive(true);
    g->cellSize = {10, 10};
    layout();
    expectNear(cells[2]->transform().position().xy(), {590, 410});
    EXPECT_EQ(cells[0]->rect()->size(), (Vec2{100, 50}));
}

TEST_F(UiLayoutTest, LabelsSizeThemselvesToTheirText) {
    // The approximate measurer: 0.55 em per character, 1.25 em per line.
    SceneObject* o = add("Label", canvas());
    auto* t = o->addComponent<TextLabel>();
    t->fontSize = 20;
    t->text = "ABCD";
    t->sizeToWidth = t->sizeToHeight = true;
    layout();
    expectNear(o->rect()->size(), {44, 25});
    t->text = "ÁÉ\nABCDEF";  // code points, not bytes; two lines
    layout();
    expectNear(o->rect()->size(), {66, 50});

    // A fixed width wraps at spaces and grows only in height.
    t->sizeToWidth = false;
    o->rect()->sizeDelta.x = 60;
    t->text = "AB CD EF";  // "AB CD" is 55 wide, "AB CD EF" 88
    layout();
    expectNear(o->rect()->size(), {60, 50});
}

TEST_F(UiLayoutTest, CopiesKeepTheirPlacementUnderANewParent) {
    SceneObject* tray = add("Tray", canvas());
    tray->rect()->setAnchoredPosition({-300, 0});
    SceneObject* piece = add("Piece", tray);
    piece->rect()->setAnchoredPosition({10, 20});
    piece->rect()->sizeDelta = {64, 32};
    SceneObject* board = add("Board", canvas());
    board->rect()->setAnchoredPosition({300, 0});

    SceneObject* copy = w().instantiate(*piece, board);
    ASSERT_NE(copy->rect(), nullptr);
    EXPECT_NE(copy->rect(), piece->rect());
    layout();
    expectNear(copy->rect()->anchoredPosition(), {10, 20});
    expectNear(copy->transform().position().xy(), {640 + 300 + 10, 360 + 20});
    EXPECT_EQ(copy->rect()->size(), (Vec2{64, 32}));
    // Placed at a world position, a copy adopts it.
    SceneObject* second = w().instantiate(*piece, board, {700, 300, 0});
    layout();
    expectNear(second->rect()->anchoredPosition(), {700 - 940, 300 - 360});
}

}  // namespace

// The "UiGallery" scene: every UI widget kind, grids from each corner, fills, sliced buttons,
// a transparency group and sprites in world space, for looking at the drawing.
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"
#include "tools/scenes/fit_page.h"

namespace {

using namespace engine;

// Builds a gallery page out of hand-placed widgets and a few world sprites. Small helpers create
// an object, place it and put a label or an image on it; the section functions combine them with
// fixed numbers. buildUiGalleryScene() runs the world part first, because its camera goes to the
// fit page, then puts the corner grids on the canvas itself and the other sections on the page.
// Positions within a section are worked out against each other, so moving or resizing one piece
// can make it overlap its neighbour.
const Texture* tex(const char* name) {
    return &TextureLibrary::global().get(name);
}

// Both anchors are set to one point, so sizeDelta is the full size and does not follow the
// parent's. `at` runs from that anchor point to the pivot: with anchor and pivot both {1, 1}, an
// `at` of {-12, -12} leaves a margin of 12 inside the parent's upper right corner.
SceneObject* place(World& w, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pivot,
                   Vec2 at, Vec2 size) {
    SceneObject* o = createUiObject(w, name, parent);
    UiRect* r = o->rect();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->sizeDelta = size;
    r->setAnchoredPosition(at);
    return o;
}

// Labels are not raycast targets, so one lying over a button leaves the click to the button.
TextLabel* label(SceneObject* o, const std::string& text, int size, Color color,
                 Alignment a = Alignment::MiddleCenter) {
    auto* t = o->addComponent<TextLabel>();
    t->text = text;
    t->fontSize = size;
    t->setColor(color);
    t->alignment = a;
    t->raycastTarget = false;
    return t;
}

// The 10 by 10 size is only a start, as both size flags let the label take its size from the text.
// The pivot therefore decides which way it grows: {0.5f, 1} keeps the top edge in place and {0.5f,
// 0} the bottom one.
TextLabel* caption(World& w, SceneObject* parent, const std::string& text, Vec2 anchor, Vec2 pivot,
                   Vec2 at) {
    SceneObject* o = place(w, "Caption", parent, anchor, pivot, at, {10, 10});
    TextLabel* t = label(o, text, 18, Color::hex(0xF4F1DE));
    t->sizeToWidth = t->sizeToHeight = true;
    return t;
}

// A null sprite is allowed and gives an area of plain colour, as the lower fills, the bar and the
// tag use it.
ImageWidget* image(SceneObject* o, const Texture* sprite, Color color = Color::white()) {
    auto* i = o->addComponent<ImageWidget>();
    i->sprite = sprite;
    i->setColor(color);
    return i;
}

// A grid of seven numbered cells hugging one screen corner and filling from that corner.
void cornerGrid(World& w, SceneObject* canvas, GridCorner corner, GridAxis axis,
                GridConstraint constraint, int count, const std::string& name) {
    const bool right = corner == GridCorner::UpperRight || corner == GridCorner::LowerRight;
    const bool top = corner == GridCorner::UpperLeft || corner == GridCorner::UpperRight;
    // Serves as anchor and pivot alike, so the box touches its corner from the inside; the
    // offset's signs below then point towards the middle of the screen.
    const Vec2 anchor{right ? 1.0f : 0.0f, top ? 1.0f : 0.0f};
    const Vec2 at{right ? -12.0f : 12.0f, top ? -12.0f : 12.0f};
    // The size follows from the cells: four across need 4 × 40 + 3 × 6 + 2 × 8 = 194, and two down
    // need 2 × 40 + 6 + 2 × 8 = 102, which leaves 2 spare each way. Changing the cell size,
    // spacing, padding or count means working this out again.
    SceneObject* box = place(w, name, canvas, anchor, anchor, at, {196, 104});
    image(box, tex("panel"), Color::hex(0x3D405B))->type = ImageType::Sliced;
    box->getComponent<ImageWidget>()->pixelsPerUnitMultiplier = 4;
    auto* g = box->addComponent<GridLayout>();
    g->cellSize = {40, 40};
    g->spacing = {6, 6};
    g->padding = {8, 8, 8, 8};
    g->startCorner = corner;
    g->startAxis = axis;
    g->constraint = constraint;
    g->constraintCount = count;
    // Aligns the block of cells to the same corner it fills from, so the spare units end up on the
    // far sides.
    g->childAlignment = right ? (top ? Alignment::UpperRight : Alignment::LowerRight)
                              : (top ? Alignment::UpperLeft : Alignment::LowerLeft);
    // One colour for each cell; the loop below indexes this table, so its count must not exceed
    // the entries here.
    static const unsigned kColours[] = {0xE07A5F, 0xF2CC8F, 0x81B29A, 0x6D9DC5,
                                        0xB388EB, 0xF7AEF8, 0xFFD166};
    for (int i = 0; i < 7; ++i) {
        SceneObject* cell = createUiObject(w, "Cell" + std::to_string(i + 1), box);
        image(cell, tex("card_front"), Color::hex(kColours[i]))->type = ImageType::Sliced;
        cell->getComponent<ImageWidget>()->pixelsPerUnitMultiplier = 4;
        SceneObject* n = createUiObject(w, "Number", cell);
        n->rect()->stretchToParent();
        label(n, std::to_string(i + 1), 24, Color::hex(0x22223B));
    }
    // The caption is the box's sibling: a child would be laid out as one more cell.
    const char* axisName = axis == GridAxis::Horizontal ? "rows" : "columns";
    // The numbers in these texts are fixed and do not come from `count`; they hold because
    // buildUiGalleryScene() passes 2 with FixedRowCount and 4 with FixedColumnCount.
    const char* fixed = constraint == GridConstraint::FixedRowCount ? "2 rows" : "4 columns";
    // The offset of 120 is the box's margin of 12 plus its height of 104 plus a gap of 4, so the
    // caption sits just beyond the box on the side facing the middle.
    caption(w, canvas, std::string(axisName) + " from this corner, " + fixed, anchor,
            {right ? 1.0f : 0.0f, top ? 1.0f : 0.0f},
            {right ? -12.0f : 12.0f, top ? -120.0f : 120.0f});
}

void fills(World& w, SceneObject* canvas) {
    SceneObject* col = place(w, "Fills", canvas, {0, 0.5f}, {0, 0.5f}, {16, 0}, {330, 380});
    caption(w, col, "fill amounts", {0.5f, 1}, {0.5f, 1}, {0, 0});

    SceneObject* frame = place(w, "TimeBar", col, {0.5f, 1}, {0.5f, 1}, {0, -36}, {300, 28});
    image(frame, tex("time_bar_frame"))->type = ImageType::Sliced;
    SceneObject* fill = createUiObject(w, "Fill", frame);
    fill->rect()->stretchToParent();
    // The fill method is left at its default here, the horizontal one the caption names; 0.7 of
    // the 300 wide frame is 210.
    ImageWidget* f = image(fill, tex("time_bar_fill"));
    f->type = ImageType::Filled;
    f->setFillAmount(0.7f);
    caption(w, frame, "horizontal 0.7", {0.5f, 0}, {0.5f, 1}, {0, -2});

    // The brain takes x 8 to 158 of the 330 wide column and the gauge below takes 198 to 322, both
    // standing on y 150. The last row reaches up to 20 + 90 = 110, which leaves 40 for the
    // captions hanging under these two.
    SceneObject* back = place(w, "Brain", col, {0, 0}, {0, 0}, {8, 150}, {150, 124});
    image(back, tex("brain_meter_back"));
    SceneObject* brain = createUiObject(w, "Fill", back);
    brain->rect()->stretchToParent();
    ImageWidget* b = image(brain, tex("brain_meter"));
    b->type = ImageType::Filled;
    b->fillMethod = FillMethod::Vertical;
    b->setFillAmount(0.45f);
    caption(w, back, "vertical 0.45", {0.5f, 0}, {0.5f, 1}, {0, -2});

    SceneObject* gb = place(w, "Gauge", col, {1, 0}, {1, 0}, {-8, 150}, {124, 124});
    image(gb, tex("gauge_back"));
    SceneObject* gauge = createUiObject(w, "Fill", gb);
    gauge->rect()->stretchToParent();
    ImageWidget* g = image(gauge, tex("gauge"));
    g->type = ImageType::Filled;
    g->fillMethod = FillMethod::Radial360;
    g->fillOrigin = 2;  // from the top, clockwise
    // 0.65 of a full turn is 234 degrees.
    g->setFillAmount(0.65f);
    caption(w, gb, "radial 0.65", {0.5f, 0}, {0.5f, 1}, {0, -2});

    // Plain colour fills: radial from the bottom anticlockwise, and vertical from the top.
    SceneObject* r1 = place(w, "Radial", col, {0, 0}, {0, 0}, {30, 20}, {90, 90});
    ImageWidget* rr = image(r1, nullptr, Color::hex(0xE07A5F));
    rr->type = ImageType::Filled;
    rr->fillMethod = FillMethod::Radial360;
    rr->fillOrigin = 0;
    rr->fillClockwise = false;
    // 0.3 of a full turn is 108 degrees, counted against the clock because fillClockwise is off.
    rr->setFillAmount(0.3f);
    caption(w, r1, "radial 0.3 ccw", {0.5f, 0}, {0.5f, 1}, {0, -2});
    SceneObject* r2 = place(w, "Drop", col, {1, 0}, {1, 0}, {-50, 20}, {60, 90});
    ImageWidget* rv = image(r2, nullptr, Color::hex(0x81B29A));
    rv->type = ImageType::Filled;
    rv->fillMethod = FillMethod::Vertical;
    rv->fillOrigin = 1;
    rv->setFillAmount(1.7f);  // clamped to 1
    caption(w, r2, "top, 1.7 → 1", {0.5f, 0}, {0.5f, 1}, {0, -2});
}

void buttons(World& w, SceneObject* canvas) {
    SceneObject* area = place(w, "Buttons", canvas, {0.5f, 1}, {0.5f, 1}, {0, -92}, {560, 184});
    image(area, tex("panel"), Color{1, 1, 1, 0.9f})->type = ImageType::Sliced;
    caption(w, area, "sliced buttons", {0.5f, 1}, {0.5f, 0}, {0, 2});
    struct B {
        const char* name;
        const char* art;
        Vec2 at, size;
        const char* text;
        bool interactable;
    };
    // Positions are measured from the panel's centre to the button's centre, and the panel reaches
    // 280 sideways and 92 up and down. Continue, for one, covers x -260 to 20 and y 6 to 82,
    // leaving 50 before Exit begins at x 70.
    const B list[] = {
        {"Continue", "button_green", {-120, 44}, {280, 76}, "Continue", true},
        {"Exit", "button_blue", {160, 44}, {180, 76}, "Exit", true},
        {"Easy", "button_orange", {-200, -44}, {110, 76}, "+3", true},
        {"Off", "button_pink", {100, -44}, {360, 60}, "not interactable", false},
    };
    for (const B& b : list) {
        SceneObject* o = place(w, b.name, area, {0.5f, 0.5f}, {0.5f, 0.5f}, b.at, b.size);
        image(o, tex(b.art))->type = ImageType::Sliced;
        auto* button = o->addComponent<Button>();
        button->interactable = b.interactable;
        // The listener is called long after this function has returned, so it captures its own
        // string; a reference to `b` would point into the local list.
        const std::string name = b.name;
        button->addListener([name] { Log::info("UiGallery: ", name, " clicked"); });
        SceneObject* t = createUiObject(w, "Text", o);
        t->rect()->stretchToParent();
        label(t, b.text, b.interactable ? 30 : 22, Color::white());
    }
}

void pictures(World& w, SceneObject* canvas) {
    SceneObject* col = place(w, "Pictures", canvas, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {330, 380});
    caption(w, col, "raw images, group, text", {0.5f, 1}, {0.5f, 1}, {0, 0});

    SceneObject* full = place(w, "Cat", col, {0, 1}, {0, 1}, {10, -34}, {96, 96});
    full->addComponent<RawImageWidget>()->texture = tex("cat");
    // Half as wide as it is high, to match the half of the texture that uvRect picks; a square box
    // would stretch the picture to double width.
    SceneObject* half = place(w, "HalfApple", col, {0, 1}, {0, 1}, {116, -34}, {48, 96});
    auto* h = half->addComponent<RawImageWidget>();
    h->texture = tex("apple");
    h->uvRect = {0, 0, 0.5f, 1};  // the left half only
    // The pivot is the centre, so the picture turns in place. That makes y -82 the middle of the
    // row: the cat's top at -34 minus half its height of 96.
    SceneObject* turned = place(w, "Turned", col, {0, 1}, {0.5f, 0.5f}, {230, -82}, {80, 80});
    turned->addComponent<RawImageWidget>()->texture = tex("rocket");
    turned->transform().localEulerAngles = {0, 0, 20};
    SceneObject* shadow = place(w, "Silhouette", col, {1, 1}, {1, 1}, {-4, -34}, {60, 60});
    auto* s = shadow->addComponent<RawImageWidget>();
    s->texture = tex("cat");
    s->setColor(Color::black());

    // A half-transparent group over a bar: everything in it, text too, lets the bar show.
    SceneObject* bar = place(w, "Bar", col, {0, 0.5f}, {0, 0.5f}, {10, -10}, {310, 24});
    image(bar, nullptr, Color::hex(0xE07A5F));
    // The bar and the group share the centre line y -10, so the bar passes behind the group's
    // middle. The bar covers x 10 to 320 and the group x 40 to 290, which leaves 30 of bare bar on
    // each side to compare the blended colour with.
    SceneObject* group = place(w, "Group", col, {0, 0.5f}, {0, 0.5f}, {40, -10}, {250, 90});
    group->addComponent<TransparencyGroup>()->alpha = 0.5f;
    image(group, tex("panel"), Color::hex(0x6D9DC5))->type = ImageType::Sliced;
    group->getComponent<ImageWidget>()->pixelsPerUnitMultiplier = 2;
    SceneObject* gp = place(w, "Picture", group, {0, 0.5f}, {0, 0.5f}, {10, 0}, {70, 70});
    gp->addComponent<RawImageWidget>()->texture = tex("fox");
    // Inside the 250 wide group the picture ends at x 80 and this text box begins at 250 - 10 -
    // 150 = 90.
    SceneObject* gt = place(w, "Text", group, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {150, 60});
    label(gt, "alpha 0.5", 26, Color::white());

    // A label sized to its text, its backdrop an image on the same object.
    SceneObject* tag = place(w, "Tag", col, {0.5f, 0}, {0.5f, 0}, {0, 108}, {10, 10});
    image(tag, nullptr, Color::hex(0xF2CC8F));
    TextLabel* t = label(tag, "sized to its text", 24, Color::hex(0x22223B));
    t->sizeToWidth = t->sizeToHeight = true;

    // Its top edge is at 8 + 92 = 100, which keeps it 8 below the tag that stands on y 108.
    SceneObject* para = place(w, "Paragraph", col, {0, 0}, {0, 0}, {10, 8}, {310, 92});
    // The accented letters and the inverted exclamation mark also show that text beyond plain
    // ASCII is drawn.
    label(para,
          "Andika, wrapped: this text is broken into lines at spaces so that it fits "
          "its box. ¡Bien hecho! Ação.",
          17, Color::hex(0xF4F1DE), Alignment::UpperLeft);
}

// Returns the camera so that the page can be given it.
Camera* worldSprites(World& w) {
    SceneObject* cam = w.createObject("Main Camera");
    // The sprites lie at z -1 to 1, all in front of the camera: the dog is 9 away, the cat 10 and
    // the fox 11. That distance is what decides who is drawn on top.
    cam->transform().localPosition = {0, 0, -10};
    Camera* c = cam->addComponent<Camera>();
    c->orthographicSize = 5;
    c->backgroundColor = Color::hex(0x2B2D42);

    struct S {
        const char* name;
        Vec3 at;
        float turn;
        Color color;
    };
    // The dog is nearest (smallest z) and drawn over the cat; the fox is farthest, behind.
    const S list[] = {
        {"fox", {-0.7f, 0, 1}, 0, Color::white()},
        {"cat", {0, 0, 0}, 0, Color::white()},
        {"dog", {0.7f, 0, -1}, 0, Color::white()},
        {"tree", {-2.6f, -0.3f, 0}, 12, Color::white()},
        {"rabbit", {2.6f, -0.3f, 0}, 0, Color::black()},
    };
    SceneObject* root = w.createObject("World");
    for (const S& s : list) {
        SceneObject* o = w.createObject(s.name, root);
        o->transform().localPosition = s.at;
        o->transform().localEulerAngles = {0, 0, s.turn};
        auto* r = o->addComponent<SpriteRenderer>();
        // The object's name doubles as the texture's name, so a new entry in the list must be
        // named after a texture in the library.
        r->sprite = tex(s.name);
        r->setColor(s.color);
    }
    SceneObject* text = w.createObject("WorldText", root);
    text->transform().localPosition = {0, -1.4f, 0};
    auto* t = text->addComponent<WorldText>();
    t->text = "world space: nearer is on top";
    t->size = 0.3f;
    t->setColor(Color::hex(0xF2CC8F));
    return c;
}

}  // namespace

void buildUiGalleryScene(World& w) {
    Camera* camera = worldSprites(w);
    SceneObject* canvas = createCanvas(w, "Canvas");
    // The grids keep to the screen's corners; the rest is laid out for 16:9 and shown whole,
    // scaled, on narrower screens, so nothing overlaps.
    SceneObject* page = addFitPage(w, canvas);
    // The page is given the world camera as well as the canvas, and so worldSprites() has to run
    // before this.
    page->getComponent<FitPage>()->camera = camera;
    SceneObject* title = place(w, "Title", page, {0.5f, 1}, {0.5f, 1}, {0, -8}, {10, 10});
    TextLabel* t = label(title, "UiGallery", 40, Color::white());
    t->sizeToWidth = t->sizeToHeight = true;

    // The four calls vary corner, axis and constraint, yet all come to the same shape. Seven cells
    // in 4 fixed columns need 2 rows, and seven cells in 2 fixed rows need 4 columns, so one box
    // size fits every grid. The last line stays one cell short, which makes the filling direction
    // visible.
    cornerGrid(w, canvas, GridCorner::UpperLeft, GridAxis::Horizontal,
               GridConstraint::FixedColumnCount, 4, "GridUpperLeft");
    cornerGrid(w, canvas, GridCorner::UpperRight, GridAxis::Horizontal,
               GridConstraint::FixedRowCount, 2, "GridUpperRight");
    cornerGrid(w, canvas, GridCorner::LowerLeft, GridAxis::Vertical,
               GridConstraint::FixedColumnCount, 4, "GridLowerLeft");
    cornerGrid(w, canvas, GridCorner::LowerRight, GridAxis::Vertical, GridConstraint::FixedRowCount,
               2, "GridLowerRight");
    fills(w, page);
    buttons(w, page);
    pictures(w, page);
}

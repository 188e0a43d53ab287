// The game kit: the definitions registry and the frame every game scene is built on.
#include "shell/game_kit.h"

#include <algorithm>
#include <deque>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/session.h"
#include "engine/core/world.h"
#include "engine/render/display.h"
#include "engine/ui/ui.h"
#include "shell/catalogue.h"
#include "shell/exit.h"
#include "shell/menu_widgets.h"
#include "shell/play_tracker.h"
#include "shell/screen_shape.h"
#include "shell/say_again.h"
#include "shell/showing_hand.h"
#include "shell/tap_echo.h"

using namespace engine;

namespace game_kit {

namespace {

// Stable addresses: the scene registry's builders point at these.
std::deque<GameDefinition>& registry() {
    // Built on first use, so a Registration in any source file can add to it during program start,
    // whatever order the files are initialised in. Adding at the end of a deque leaves references
    // to its elements valid, which a growing vector would not.
    static std::deque<GameDefinition> list;
    return list;
}

struct Palette {
    Color top;
    Color bottom;
};

Palette paletteOf(Theme t) {
    switch (t) {
        case Theme::Meadow:
            return {Color::hex(0x8FD3FF), Color::hex(0xC8F0A0)};
        case Theme::Sunset:
            return {Color::hex(0xFFB38A), Color::hex(0xFFE9A8)};
        case Theme::Ocean:
            return {Color::hex(0x4FB3E8), Color::hex(0xA8ECF0)};
        case Theme::Lilac:
            return {Color::hex(0xB9A4F2), Color::hex(0xF4D8F0)};
        case Theme::Night:
            return {Color::hex(0x3B3F8F), Color::hex(0x7A6FC9)};
        case Theme::Sky:
            break;
    }
    // Sky leaves the switch to end here, as does a value outside the enum.
    return {Color::hex(0x5EC8F8), Color::hex(0xB9F3D9)};
}

// A vertical gradient of thin bands (no gradient widget: the bands are too close in colour to
// be seen as steps) with soft bubbles in the corners.
SceneObject* buildBackground(World& w, SceneObject* canvas, Theme theme) {
    const Palette p = paletteOf(theme);
    SceneObject* fondo = menu_ui::box(w, "Fondo", canvas, {0, 0}, {1, 1});
    constexpr int kBands = 36;
    for (int i = 0; i < kBands; ++i) {
        // Runs from 0 at the lowest band to 1 at the highest (35 / 35), so both end bands get the
        // palette's exact colours; dividing by kBands would stop short at 35 / 36.
        const float u = static_cast<float>(i) / (kBands - 1);
        const Color c{p.bottom.r + (p.top.r - p.bottom.r) * u,
                      p.bottom.g + (p.top.g - p.bottom.g) * u,
                      p.bottom.b + (p.top.b - p.bottom.b) * u, 1};
        // Overlap by a unit so no seam shows.
        SceneObject* band =
            menu_ui::box(w, "Banda", fondo, {0, static_cast<float>(i) / kBands},
                         {1, static_cast<float>(i + 1) / kBands}, {0, -0.5f}, {0, 0.5f});
        menu_ui::image(band, nullptr, c);
    }
    struct Bubble {
        Vec2 anchor;
        Vec2 offset;
        float size;
        float alpha;
    };
    const Bubble bubbles[] = {
        {{0, 0}, {60, 70}, 190, 0.22f},   {{0, 0}, {190, -10}, 120, 0.16f},
        {{1, 1}, {-70, -60}, 210, 0.18f}, {{1, 1}, {-220, 10}, 110, 0.14f},
        {{1, 0}, {-40, 120}, 140, 0.16f}, {{0, 1}, {230, 20}, 90, 0.12f},
    };
    const Texture* ball = &TextureLibrary::global().art("ball", 256, 256);
    for (const Bubble& b : bubbles) {
        SceneObject* o =
            menu_ui::fixed(w, "Burbuja", fondo, b.anchor, {0.5f, 0.5f}, {b.size, b.size}, b.offset);
        menu_ui::image(o, ball, Color::white().withAlpha(b.alpha));
    }
    return fondo;
}

// Back to the menu: the door on a yellow disc, the same picture as the win overlay's exit.
SceneObject* buildHomeButton(World& w, SceneObject* canvas) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* home = menu_ui::fixed(w, "Home", canvas, {0, 1}, {0, 1}, {kHomeSize, kHomeSize},
                                       {kMargin, -kMargin});
    menu_ui::image(home, &lib.art("button_round", 176, 176))->raycastTarget = true;
    auto* exit = home->addComponent<Exit>();
    auto* button = home->addComponent<Button>();
    button->addListener(exit, &Exit::onTouchExit);
    button->answersBackKey = true;  // the back key leaves a game as this door does
    // About 37 by 51 units on the 88-unit disc, close to the 80 by 110 proportions of the picture,
    // and raised by about 2.6 units.
    SceneObject* door =
        menu_ui::fixed(w, "Icono", home, {0.5f, 0.5f}, {0.5f, 0.5f},
                       {kHomeSize * 0.42f, kHomeSize * 0.58f}, {0, kHomeSize * 0.03f});
    menu_ui::image(door, &lib.art("door", 80, 110));
    return home;
}

}  // namespace

Frame::Frame(World& w, Session s) : world(w), session(s) {}

Vec2 Frame::canvasSize() const {
    return canvas && canvas->rect() ? canvas->rect()->size() : Vec2{1280, 720};
}

float Frame::pixelsPerUnit() const {
    const Canvas* c = canvas ? canvas->getComponent<Canvas>() : nullptr;
    return c ? c->scaleFactor() : 1.0f;
}

void registerGame(const GameDefinition& definition) {
    for (GameDefinition& d : registry()) {
        if (d.sceneName == definition.sceneName) {
            // Overwritten in place: the scene builder registered the first time refers to this
            // element, so it builds the new definition and needs no second registry entry.
            d = definition;
            return;
        }
    }
    const GameDefinition& stored = registry().emplace_back(definition);
    // The builder refers to the stored copy because `definition` may be a temporary, as in a
    // Registration, gone long before the scene is built. The copy's sceneName is still only a
    // view, so its text must outlive the registry; a string literal does.
    SceneRegistry::add(std::string(stored.sceneName),
                       [&stored](World& w) { buildGameScene(w, stored); });
}

std::vector<const GameDefinition*> definitions() {
    std::vector<const GameDefinition*> out;
    for (const GameDefinition& d : registry()) out.push_back(&d);
    // Registration order follows the initialisation of the games' source files, which is no order
    // to rely on.
    std::sort(out.begin(), out.end(), [](const GameDefinition* a, const GameDefinition* b) {
        return a->number < b->number;
    });
    return out;
}

const GameDefinition* findDefinition(std::string_view sceneName) {
    for (const GameDefinition& d : registry())
        if (d.sceneName == sceneName) return &d;
    return nullptr;
}

bool isRegistered(int number) {
    const CatalogueEntry* entry = findGame(number);
    const GameDefinition* d = entry ? findDefinition(entry->sceneName) : nullptr;
    // The number is compared as well, so a definition that uses a catalogue scene name under
    // another number does not count.
    return d && d->number == number;
}

void buildGameScene(World& world, const GameDefinition& definition) {
    const SessionValues& s = session();
    Frame frame(world, Session{s.difficulty, s.language});
    frame.canvas = createCanvas(world, "Canvas");
    // Narrower screens see the game as on 4:3, letterboxed: the background fills the bands and
    // the home button stays in the screen's corner.
    if (auto* c = frame.canvas->getComponent<Canvas>()) {
        c->minAspect = kMinAspect;
        const Display* d = Display::of(world);
        c->fitScreen(d ? d->size() : Display::kDefaultSize);
    }
    frame.background = buildBackground(world, frame.canvas, definition.theme);
    frame.background->addComponent<FillLetterbox>();
    frame.playArea = menu_ui::box(world, "PlayArea", frame.canvas, {0, 0}, {1, 1},
                                  {kMargin, kMargin}, {-kMargin, -kMargin});
    frame.home = buildHomeButton(world, frame.canvas);
    frame.home->addComponent<KeepInScreenCorner>()->offset = {kMargin, -kMargin};
    frame.sayAgain =
        &addSayItAgain(world, frame.canvas, frame.home, "game" + std::to_string(definition.number))
             ->object();
    frame.win = game_scene::addWinOverlay(world);
    if (definition.loseOverlay) frame.lose = game_scene::addLoseOverlay(world);
    addTapEcho(world);  // a tap nothing answers still gets a soft sound and a ring
    addTurnSideways(world);
    addShowingHand(world, definition.number, definition.firstGesture);
    // The round's start and end for the parents' page (written only with consent).
    world.createObject(PlayTracker::kObjectName)->addComponent<PlayTracker>()->game =
        definition.number;
    frame.controllerObject = world.createObject(std::string(definition.sceneName));
    frame.audio = frame.controllerObject->addComponent<AudioSource>();
    // Runs last, so the builder finds the controller object, its audio source and the overlays in
    // place. Without a builder the scene is left with the frame alone.
    if (definition.build)
        definition.build(frame);
    else
        Log::error("game ", definition.sceneName, " has no builder");
}

// Measures the whole path, then walks it piece by piece until the wanted length is used up. From
// (0, 0) via (30, 0) to (30, 10) the total is 40: a share of 0.5 leaves 20, inside the first
// piece, giving (20, 0); 0.9 leaves 36, which is 6 into the second piece, giving (30, 6).
Vec2 Gesture::along(float share) const {
    std::vector<Vec2> points{from};
    points.insert(points.end(), via.begin(), via.end());
    points.push_back(to);
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).length();
    // Covers a tap, whose points coincide; written as a negation so that a NaN length returns here
    // too.
    if (!(total > 0)) return from;
    float left = std::clamp(share, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        const float piece = (points[i] - points[i - 1]).length();
        // The test for a positive piece skips repeated points, where a share of 0 would divide 0
        // by 0.
        if (left <= piece && piece > 0) return points[i - 1] + (points[i] - points[i - 1]) * (left / piece);
        left -= piece;
    }
    // Reached when rounding leaves a trace of `left` after the last piece.
    return to;
}

Vec2 screenCentre(const SceneObject& object) {
    if (const UiRect* r = object.rect()) {
        const auto c = r->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    const Vec3 p = object.transform().position();
    return {p.x, p.y};
}

std::optional<Gesture> tapOn(World& world, std::string_view path) {
    const SceneObject* o = world.find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const Vec2 c = screenCentre(*o);
    return Gesture{c, c, false};
}

std::optional<Gesture> tapFirstButton(World& world, std::string_view parentPath,
                                      std::string_view childPath, size_t pick) {
    const SceneObject* parent = world.find(parentPath);
    if (!parent || !parent->activeInHierarchy()) return std::nullopt;
    std::vector<const SceneObject*> buttons;
    for (const auto& child : parent->children()) {
        const SceneObject* o = childPath.empty() ? child.get() : child->find(childPath);
        if (!o || !o->activeInHierarchy()) continue;
        const Button* b = o->getComponent<Button>();
        if (b && b->interactable && b->enabled()) buttons.push_back(o);
    }
    if (buttons.empty()) return std::nullopt;
    // `pick` counts from 0 among the buttons that can be tapped now, so the same value may mean
    // another child once some are disabled. With 3 left, a pick of 5 gives index 2. The empty
    // check above keeps size() - 1 from wrapping round.
    const Vec2 c = screenCentre(*buttons[std::min(pick, buttons.size() - 1)]);
    return Gesture{c, c, false};
}

// Fits the aspect into both boxes and keeps the wider result. A 1280 by 720 canvas gives an area
// of 1248 by 688, and the reserve is 104. A square gets 688 beside the button and 584 below it, so
// it goes beside, at x 280. At aspect 2 the widths are 1040 and 1168, so it goes below, at x 40.
Rect fitClearOfHome(Vec2 area, float aspect, float pad) {
    if (!(aspect > 0)) aspect = 1;
    struct Box {
        float x, y, w, h;
    };
    const float r = kHomeReserve;
    const Box boxes[] = {
        {r, 0, area.x - 2 * r, area.y},  // beside the button, centred between two reserves
        {0, 0, area.x, area.y - r},      // below it
    };
    Rect best{};
    for (const Box& b : boxes) {
        const float aw = b.w - 2 * pad, ah = b.h - 2 * pad;
        if (aw <= 0 || ah <= 0) continue;
        const float width = std::min(aw, ah * aspect);
        // Both candidates share one aspect, so comparing widths compares sizes. A tie keeps the
        // place beside the button, and if neither box has room the result stays an empty
        // rectangle.
        if (width <= best.width) continue;
        const float height = width / aspect;
        best = {b.x + (b.w - width) * 0.5f, b.y + (b.h - height) * 0.5f, width, height};
    }
    return best;
}

void BoardFit::setLayout() {
    UiRect* self = object().rect();
    UiRect* parent = self ? self->parentRect() : nullptr;
    if (!parent) return;
    Rect r = fitClearOfHome(parent->size(), aspect, pad);
    // Shrinks about the centre, so the board stays inside the clear box already found: a 688
    // square at (280, 0) limited to 500 moves to (374, 94).
    if (maxHeight > 0 && r.height > maxHeight) {
        const float w = maxHeight * aspect;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - maxHeight) * 0.5f, w, maxHeight};
    }
    // With both anchors on the parent's lower-left corner, sizeDelta is the size itself and
    // positions count from the same origin as the fitted rectangle.
    self->setAnchors({0, 0}, {0, 0});
    self->sizeDelta = {r.width, r.height};
    // The anchored position places the pivot, not the corner: with a pivot of 0.5, a 688-wide
    // board whose left edge is at 280 is placed at 624.
    self->setAnchoredPosition({r.x + self->pivot.x * r.width, r.y + self->pivot.y * r.height});
}

}  // namespace game_kit

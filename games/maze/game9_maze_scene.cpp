// The "Game9_Maze" scene on the game kit's frame: the board with its screen cell template
// (walls, trail, trigger), the start, the exit with its door and arrow, the key, the ball on
// its target joint, the generator template, and the layout that keeps the board on screen.
#include <algorithm>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "games/maze/game9_maze.h"
#include "games/maze/maze.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"
#include "shell/touch_script.h"

using namespace engine;

namespace {

const Color kFloor = Color::hex(0xFFF8E7);
const Color kWall = Color::hex(0x3B4A6B);
const Color kTrail = Color::hex(0xFFB84D);
const Color kStart = Color::hex(0x69DB7C, 0.55f);

// The ball's pull. A stiff, critically damped spring keeps the ball right under the finger;
// the force cap (an acceleration in canvas units / s^2, so every screen feels the same) is what
// a wall's contact has to hold, and Box2D's contacts with static shapes never give way to it.
constexpr float kPullFrequency = 10;
constexpr float kPullDamping = 1;
constexpr float kPullAcceleration = 12000;
constexpr float kBallMass = 1;

// Keeps the board (570 units tall) and the exit column beside it on screen and clear of the
// home button, in every layout pass; smaller only when the screen cannot hold it. The
// controller then moves its world-space triggers and the ball's target along.
class MazeFit : public LayoutGroup {
  public:
    SceneObject* board = nullptr;
    SceneObject* exit = nullptr;  // the exit door beside the board
    Game9_Maze* game = nullptr;
    TargetJoint* joint = nullptr;

    void setLayout() override {
        UiRect* self = object().rect();
        UiRect* area = self ? self->parentRect() : nullptr;
        auto* grid = board ? board->getComponent<GridLayout>() : nullptr;
        if (!area || !grid) return;
        const Vec2 boardSize = board->rect()->size();
        // The exit column: a cell, or the door where it is wider (it starts 5 units inside).
        const float exitWidth =
            std::max(grid->cellSize.x, exit && exit->rect() ? exit->rect()->size().x - 5 : 0.0f);
        const Vec2 footprint{boardSize.x + exitWidth, boardSize.y};
        if (footprint.y <= 0) return;
        const Rect r = game_kit::fitClearOfHome(area->size(), footprint.x / footprint.y);
        const float scale = std::min(1.0f, r.height / footprint.y);
        self->setAnchors({0, 0}, {0, 0});
        self->pivot = {0.5f, 0.5f};
        self->sizeDelta = boardSize;
        object().transform().localScale = {scale, scale, 1};
        const float left = r.x + (r.width - footprint.x * scale) * 0.5f;
        self->setAnchoredPosition({left + boardSize.x * scale * 0.5f, r.y + r.height * 0.5f});
        if (joint) {
            const Canvas* canvas = self->canvas();
            const float pixels = canvas ? canvas->scaleFactor() : 1;
            joint->maxForce = kPullAcceleration * kBallMass * pixels * scale;
        }
        if (game) game->followBoard();
    }
    std::string typeName() const override { return "MazeFit"; }
};

SceneObject* anchored(World& w, const std::string& name, SceneObject* parent, Vec2 min, Vec2 max,
                      Vec2 sizeDelta = {}) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->setAnchors(min, max);
    o->rect()->sizeDelta = sizeDelta;
    return o;
}

// One screen cell: the trail pieces under the four walls, a small trigger in the middle (so
// the ball is in one cell's at a time) and the PaintPath.
SceneObject* buildCellTemplate(World& w, SceneObject* parent, float cell) {
    SceneObject* c = createUiObject(w, "Cell", parent);
    const struct {
        const char* name;
        Vec2 min, max;
    } trail[] = {{"center", {0.3f, 0.3f}, {0.7f, 0.7f}},
                 {"up", {0.3f, 0.5f}, {0.7f, 1}},
                 {"down", {0.3f, 0}, {0.7f, 0.5f}},
                 {"left", {0, 0.3f}, {0.5f, 0.7f}},
                 {"right", {0.5f, 0.3f}, {1, 0.7f}}};
    for (const auto& t : trail) {
        SceneObject* piece = anchored(w, t.name, c, t.min, t.max);
        menu_ui::image(piece, nullptr, kTrail);
        piece->setActive(false);
    }
    const struct {
        const char* name;
        Vec2 min, max;
    } walls[] = {
        {"N", {0, 1}, {1, 1}}, {"S", {0, 0}, {1, 0}}, {"E", {1, 0}, {1, 1}}, {"W", {0, 0}, {0, 1}}};
    for (const auto& side : walls) {
        // The picture is the wall's collider: 5 units thick, reaching into the corners.
        SceneObject* wall = anchored(w, side.name, c, side.min, side.max, {5, 5});
        auto* picture = wall->addComponent<RawImageWidget>();
        picture->setColor(kWall);
        picture->raycastTarget = false;
        wall->addComponent<BoxCollider>(Vec2{5, 5});
    }
    c->addComponent<PaintPath>();
    auto* area = c->addComponent<BoxCollider>(Vec2{cell * 0.1f, cell * 0.1f});
    area->isTrigger = true;
    c->setActive(false);
    return c;
}

void buildGame9Maze(game_kit::Frame& f) {
    World& w = f.world;
    PhysicsSystem& physics = PhysicsSystem::of(w);
    physics.setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
    physics.setGravity({0, 0});
    w.createObject("TouchScript")->addComponent<TouchScript>();
    TextureLibrary& lib = TextureLibrary::global();

    const Game9_Maze::Size size = Game9_Maze::sizeFor(f.session.difficulty);
    const float cell = Game9_Maze::kBoardHeight / static_cast<float>(size.height);
    const int px = std::max(32, static_cast<int>(cell * f.pixelsPerUnit()));

    SceneObject* container = createUiObject(w, "Maze", f.playArea);
    SceneObject* board = createUiObject(w, "Board", container);
    menu_ui::image(board, nullptr, kFloor);
    auto* grid = board->addComponent<GridLayout>();
    grid->startCorner = GridCorner::UpperRight;
    grid->startAxis = GridAxis::Horizontal;
    grid->constraint = GridConstraint::FixedRowCount;

    SceneObject* in = createUiObject(w, "IN", container);
    menu_ui::image(in, &menu_ui::pillSprite(), kStart, true);
    SceneObject* key = createUiObject(w, "KEY", container);
    menu_ui::image(key, &lib.art("key", px, px));
    key->setActive(false);  // the hard level's default: no key
    SceneObject* out = createUiObject(w, "OUT", container);
    menu_ui::image(out, &lib.art("door", px, px * 176 / 128));
    // The door across the exit: solid and black while closed. Hard starts with it open. Its
    // collider fills the opening in the board's right wall and no more: as thick as a wall and
    // on the wall's line (5 units right of the bar's centre), as tall as the opening, so the
    // passages of the last column beside it and through the exit cell stay as wide as any.
    SceneObject* door = anchored(w, "left", out, {0, 0.5f}, {0, 0.5f}, {10, cell});
    door->addComponent<RawImageWidget>()->raycastTarget = false;
    door->addComponent<BoxCollider>(Vec2{5, cell}, Vec2{5, 0})->setEnabled(false);
    SceneObject* arrow = anchored(w, "arrow", out, {0.1f, 0.25f}, {0.9f, 0.75f});
    menu_ui::image(arrow, &lib.art("arrow", px, px * 3 / 4));

    SceneObject* ball = createUiObject(w, "Ball", container);
    menu_ui::image(ball, &lib.art("ball", px, px));
    auto* body = ball->addComponent<PhysicsBody>();
    body->setGravityScale(0);
    body->setMass(kBallMass);
    body->setFreezeRotation(true);
    auto* circle = ball->addComponent<CircleCollider>(10.0f);
    circle->friction = 0;  // slides along a wall instead of rolling to a stop against it
    auto* joint = ball->addComponent<TargetJoint>();
    joint->frequency = kPullFrequency;
    joint->dampingRatio = kPullDamping;
    joint->maxForce = kPullAcceleration * kBallMass * f.pixelsPerUnit();

    const MazeTemplates generator = createBareMazeTemplates(w);
    Maze* mazePrefab = createMaze(w, generator, {1, 1});
    mazePrefab->object().setName("MazeTemplate");
    mazePrefab->object().setActive(false);

    auto* game = f.addController<Game9_Maze>();
    game->dificultad = f.session.difficulty;
    game->WinLayer = f.win.layer;
    game->mazePrefab = mazePrefab;
    game->field2d = buildCellTemplate(w, f.canvas, cell);
    game->board = board;
    game->IN = in;
    game->OUT = out;
    game->KEY = key;
    game->ball = ball;
    // The exit and key triggers; the key's stays off until the level places a key.
    f.controllerObject->addComponent<BoxCollider>()->isTrigger = true;
    auto* keyTrigger = f.controllerObject->addComponent<CircleCollider>();
    keyTrigger->isTrigger = true;
    keyTrigger->setEnabled(false);
    SoundBank& sounds = SoundBank::global();
    game->soundAcierto = sounds.clip("correct");
    game->soundComplete = sounds.clip("complete");
    game->soundGrab = sounds.clip("tap");

    auto* fit = container->addComponent<MazeFit>();
    fit->board = board;
    fit->exit = out;
    fit->game = game;
    fit->joint = joint;
}

}  // namespace

// The showing hand drags the ball along the first corridor: from the ball's cell through open
// sides, as long as the way goes on without a choice (at most six cells).
static std::optional<game_kit::Gesture> firstCorridor(World& w) {
    const auto* game = w.findObjectOfType<Game9_Maze>();
    if (!game || !game->board || !game->ball || game->board->childCount() == 0) return std::nullopt;
    const Vec2 start = game_kit::screenCentre(*game->ball);
    const SceneObject* here = nullptr;
    for (const auto& c : game->board->children())
        if (c->activeSelf() && c->rect() && c->rect()->containsScreenPoint(start)) here = c.get();
    if (!here) return std::nullopt;
    Vec2 at = game_kit::screenCentre(*here);
    Vec2 cameFrom{0, 0};
    std::vector<Vec2> cells{at};
    for (int step = 0; step < 6; ++step) {
        std::vector<Vec2> ways;
        for (const char* side : {"N", "S", "E", "W"}) {
            const SceneObject* wall = here->find(side);
            const auto* picture = wall ? wall->getComponent<RawImageWidget>() : nullptr;
            if (!wall || (picture && picture->enabled())) continue;
            Vec2 d = game_kit::screenCentre(*wall) - at;
            if (d.length() < 1) continue;
            d = d * (1 / d.length());
            if (cameFrom.length() > 0 && (d - cameFrom).length() < 0.5f) continue;
            ways.push_back(d);
        }
        if (ways.size() != 1 && step > 0) break;
        if (ways.empty()) break;
        // Across the open side into the next cell.
        const Vec2 next = at + ways[0] * (2 * (game_kit::screenCentre(*here->find("N")) - at).length());
        const SceneObject* there = nullptr;
        for (const auto& c : game->board->children())
            if (c->activeSelf() && c.get() != here && c->rect() && c->rect()->containsScreenPoint(next))
                there = c.get();
        if (!there) break;
        cameFrom = ways[0] * -1;
        here = there;
        at = game_kit::screenCentre(*here);
        cells.push_back(at);
    }
    if ((at - start).length() < 2) return std::nullopt;
    // Through the centres of the cells where the corridor turns, so the hand keeps off walls.
    std::vector<Vec2> turns;
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
        const Vec2 a = cells[i] - cells[i - 1], b = cells[i + 1] - cells[i];
        if (std::abs(a.x * b.y - a.y * b.x) > 1e-3f * a.length() * b.length()) turns.push_back(cells[i]);
    }
    if (cells.size() > 1 && (cells[0] - start).length() > 1) turns.insert(turns.begin(), cells[0]);
    return game_kit::Gesture{start, at, true, turns};
}

static const game_kit::Registration registration{
    {"Game9_Maze", 9, game_kit::Theme::Ocean, false, buildGame9Maze, firstCorridor}};

// Maze: the screen board built from the generator, the start, exit, door and key, the one-finger
// drag through the target joint, the key and exit contacts, and the painted trail.
#include "games/maze/game9_maze.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_rect.h"
#include "games/maze/maze.h"

using engine::BoxCollider;
using engine::CircleCollider;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Builds a maze on the screen, lets one finger lead a ball through it and ends the round at the
// exit. The start routine copies the generator's walls into screen cells, then places the markers
// and the ball, plus a key and a closed door unless dificultad is 3. Positions are kept in the
// coordinates of the board's parent and converted to world points for the triggers and the joint,
// so followBoard can place them again when that parent moves. Trigger contacts open the door or
// win the round. PaintPath draws the trail apart from this, its instances sharing the last entered
// cell's name.
bool isWall(const MazeCellEdge* edge) {
    // The object's name is all that tells a wall from a passage here; under another name the side
    // would read as open.
    return edge && edge->object().name() == "Maze Wall(Clone)";
}

void setSize(SceneObject* o, Vec2 size) {
    if (o && o->rect()) o->rect()->setSize(size);
}

void setLocal(SceneObject* o, Vec2 at) {
    if (o && o->rect()) o->rect()->setAnchoredPosition(at);
}

}  // namespace

std::string PaintPath::anteriorPos;

Game9_Maze::Size Game9_Maze::sizeFor(int dificultad) {
    if (dificultad == 1) return {7, 6};
    if (dificultad == 2) return {13, 10};
    // Any value but 1 and 2 gets this size, yet only exactly 3 plays without a key: CreateInOut
    // and onTriggerEnter test for 3 itself.
    return {25, 18};
}

void Game9_Maze::onEnable() {
    begin_ = TouchScript::OnTouchBegin.add(this, &Game9_Maze::OnTouchBegin);
    move_ = TouchScript::OnTouchMove.add(this, &Game9_Maze::OnTouchMove);
    end_ = TouchScript::OnTouchEnd.add(this, &Game9_Maze::OnTouchEnd);
}

void Game9_Maze::onDisable() {
    // The touch events are shared, so the subscriptions made in onEnable end here and a disabled
    // board gets no more touches.
    begin_.end();
    move_.end();
    end_.end();
}

void Game9_Maze::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    ballTarget = ball ? ball->getComponent<engine::TargetJoint>() : nullptr;
    exitTrigger_ = object().getComponent<BoxCollider>();
    keyTrigger_ = object().getComponent<CircleCollider>();
    if (!board || !field2d || !mazePrefab || !IN || !OUT || !KEY || !ball || !ballTarget) {
        engine::Log::error("Game9_Maze: the scene is missing its board, templates or markers");
        return;
    }
    const Size size = sizeFor(dificultad);
    width = size.width;
    height = size.height;
    // The height alone sets the cell size and the board's width follows from it: a 7 by 6 board is
    // 7/6 as wide as it is high.
    sizeCell = kBoardHeight / static_cast<float>(height);
    if (auto* grid = board->getComponent<engine::GridLayout>()) {
        grid->constraint = engine::GridConstraint::FixedRowCount;
        grid->constraintCount = height;
        grid->cellSize = {sizeCell, sizeCell};
    }
    setSize(board, {sizeCell * static_cast<float>(width), sizeCell * static_cast<float>(height)});

    SceneObject* copy = world().instantiate(mazePrefab->object());
    mazeInstance = copy->getComponent<Maze>();
    mazeInstance->size = IntVector2(width, height);
    mazeInstance->Generate();
    walls_.clear();
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x) {
            const MazeCell* c = mazeInstance->GetCell(IntVector2(x, z));
            // The screen shows the generator's plane turned by a half turn.
            const std::array<int, 4> flags{
                isWall(c->GetEdge(MazeDirection::South)), isWall(c->GetEdge(MazeDirection::North)),
                isWall(c->GetEdge(MazeDirection::West)), isWall(c->GetEdge(MazeDirection::East))};
            CreateMazeField(flags, z, x);
        }
    // Must come after the loops, which read the edges from this copy; from here on the screen
    // cells hold the maze.
    mazeInstance->Delete();
    mazeInstance = nullptr;
    CreateInOut();
    // Cleared last, because the touch handlers return while it is set and need the ball and its
    // target in place.
    _STOP_GAME = false;
}

void Game9_Maze::CreateMazeField(const std::array<int, 4>& arrayPareds, int i, int j) {
    SceneObject* cellObject = world().instantiate(*field2d, board);
    cellObject->transform().localPosition = Vec3(0, 0, 0);
    cellObject->transform().localEulerAngles = Vec3(0, 0, 0);
    cellObject->transform().localScale = Vec3(1, 1, 1);
    cellObject->setActive(true);
    static const char* const kSides[4] = {"N", "S", "E", "W"};
    std::string flags;
    for (int k = 0; k < 4; ++k) {
        SceneObject* side = cellObject->find(kSides[k]);
        if (!side) continue;
        auto* collider = side->getComponent<BoxCollider>();
        // An open side stays in the cell: its picture is switched off and its collider becomes a
        // trigger, so the ball passes through.
        if (arrayPareds[static_cast<size_t>(k)] == 0) {
            if (auto* picture = side->getComponent<engine::RawImageWidget>())
                picture->setEnabled(false);
            if (collider) collider->isTrigger = true;
        }
        // Five units thick, overlapping their neighbours by five at every corner.
        if (collider) collider->size = k < 2 ? Vec2{sizeCell + 10, 5} : Vec2{5, sizeCell + 10};
        flags += arrayPareds[static_cast<size_t>(k)] ? '1' : '0';
    }
    // Row first, then column. The cell() lookup builds the same text, so cell(0, 4) searches for
    // "4,0".
    cellObject->setName(std::to_string(i) + "," + std::to_string(j));
    walls_ += (walls_.empty() ? "" : " ") + flags;
}

float Game9_Maze::X(int c) const {
    // Gives a column's centre measured from the board's middle. With 7 columns, column 0 is at -3
    // cells and column 6 at +3; an even count adds half a cell. X(width) is the centre of the
    // column just outside the right wall.
    float x = sizeCell * static_cast<float>(c - width / 2);
    if (width % 2 == 0) x += sizeCell * 0.5f;
    return x;
}

float Game9_Maze::Y(int r) const {
    // Rows count downwards while y grows upwards, hence the minus. With 6 rows, row 0 is at 2.5
    // cells and row 5 at -2.5.
    float y = -sizeCell * static_cast<float>(r - height / 2);
    if (height % 2 == 0) y -= sizeCell * 0.5f;
    return y;
}

void Game9_Maze::CreateInOut() {
    startRow_ = engine::Random::range(0, height);
    exitRow_ = engine::Random::range(0, height);
    const float marker = sizeCell - 10;

    setSize(IN, {marker, marker});
    setLocal(IN, {X(0) + 10, Y(startRow_)});

    // Cell names keep the generator's column numbers, which the half turn runs from the right,
    // while X() counts from the left. The E side of column 0 is therefore the outer right wall,
    // where OUT is placed.
    if (SceneObject* exitCell = cell(0, exitRow_))
        if (SceneObject* e = exitCell->find("E")) e->setActive(false);

    // The door's left edge stays on the board's right wall, at the opening.
    const float exitSize = std::max(marker, kMinExitSize);
    setSize(OUT, {exitSize, exitSize});
    // A door larger than the marker moves right by half the difference: with a marker of 30 and a
    // door of 50 the centre shifts by 10, and the left edge stays put.
    setLocal(OUT, {X(width) - 10 + (exitSize - marker) / 2, Y(exitRow_)});
    // The bar across the opening is as tall as the opening, whatever the door's size.
    setSize(OUT->find("left"), {10, sizeCell});

    if (exitTrigger_) exitTrigger_->isTrigger = true;
    const float d = (sizeCell - 10) * 0.95f;
    setSize(ball, {d, d});
    if (auto* circle = ball->getComponent<CircleCollider>()) circle->radius = d * 0.5f;
    // The ball rests on the start, but no further right than its cell's right wall allows:
    // at the start's own offset it would overlap that wall and be thrown off it.
    const Vec2 rest{std::min(X(0) + 10, X(0) + sizeCell / 2 - 2.5f - d / 2), Y(startRow_)};
    // In a cell of 40 the ball is 28.5 wide, and the wall's limit is 20 - 2.5 - 14.25 = 3.25 from
    // the cell's centre, where 2.5 is half a wall. That is less than 10, so the limit decides; it
    // does so for cells smaller than 310.
    setLocal(ball, rest);
    // Kept in board coordinates next to the joint's world target, so the target can be worked out
    // again after the board moves.
    targetLocal_ = rest;
    placeTriggers();
    setTarget(boardToWorld(targetLocal_));

    // The rest sets up the key and the closed door: solid, black and without its arrow. The first
    // contact in onTriggerEnter undoes each of these.
    if (dificultad == 3) return;

    if (SceneObject* door = OUT->find("left")) {
        if (auto* c = door->getComponent<BoxCollider>()) c->setEnabled(true);
        if (auto* picture = door->getComponent<engine::RawImageWidget>())
            picture->setColor(engine::Color::black());
    }
    if (SceneObject* arrow = OUT->find("arrow")) arrow->setActive(false);
    if (keyTrigger_) {
        keyTrigger_->isTrigger = true;
        keyTrigger_->setEnabled(true);
    }
    KEY->setActive(true);
    // Starting at 1 keeps the key out of the column where the ball starts.
    keyColumn_ = engine::Random::range(1, width - 1);
    keyRow_ = engine::Random::range(0, height);
    setSize(KEY, {marker, marker});
    setLocal(KEY, {X(keyColumn_), Y(keyRow_)});
    // Needed a second time: the earlier call ran before the key had its cell, so its trigger still
    // has to move there.
    placeTriggers();
}

void Game9_Maze::followBoard() {
    if (!board || !ballTarget || sizeCell <= 0) return;
    SceneObject* parent = board->parent();
    if (!parent || !parent->rect()) return;
    parent->rect()->worldCenter();  // brings the rectangle's transform up to date
    const Vec3 centre = parent->transform().position();
    const Vec3 scale = parent->transform().lossyScale();
    // Compared with what placeTriggers last recorded, so a board that has not moved or changed
    // scale costs no more than this check.
    if (centre == placedCentre_ && scale == placedScale_) return;
    placeTriggers();
    // Without this the joint would go on pulling the ball to where the target was before the board
    // moved.
    setTarget(boardToWorld(targetLocal_));
}

void Game9_Maze::placeTriggers() {
    SceneObject* parent = board ? board->parent() : nullptr;
    if (!parent || !parent->rect()) return;
    parent->rect()->worldCenter();
    placedCentre_ = parent->transform().position();
    placedScale_ = parent->transform().lossyScale();
    // The triggers live on this object at the world origin: sizes and offsets in pixels.
    const float unit = placedScale_.x;
    if (exitTrigger_) {
        // One cell square and centred 10 units past the middle of the outside column, so its near
        // edge lies 10 units beyond the right wall. The ball has to come through the opening to
        // touch it.
        exitTrigger_->size = {sizeCell * unit, sizeCell * unit};
        exitTrigger_->offset = boardToWorld({X(width) + 10, Y(exitRow_)});
    }
    if (keyTrigger_) {
        // Slightly less than half a cell (18.2 for a cell of 40), so the circle stays within the
        // key's own cell.
        keyTrigger_->radius = sizeCell / 2.2f * unit;
        keyTrigger_->offset = boardToWorld({X(keyColumn_), Y(keyRow_)});
    }
}

Vec2 Game9_Maze::boardToWorld(Vec2 local) const {
    SceneObject* parent = board->parent();
    const Vec3 p = parent->transform().transformPoint(Vec3(local.x, local.y, 0));
    return {p.x, p.y};
}

Vec2 Game9_Maze::worldToBoard(Vec2 worldPoint) const {
    SceneObject* parent = board->parent();
    parent->rect()->worldCenter();
    const Vec3 p = parent->transform().inverseTransformPoint(Vec3(worldPoint.x, worldPoint.y, 0));
    return {p.x, p.y};
}

void Game9_Maze::setTarget(Vec2 worldPoint) {
    if (ballTarget) ballTarget->setTarget(worldPoint);
}

void Game9_Maze::OnTouchBegin(SendObject& args) {
    if (_STOP_GAME) return;
    const int id = touchFinger(args);
    // A fingerID of -1 means that no finger holds the ball. The first touch claims it, and other
    // fingers are ignored until that one lifts.
    if (fingerID != -1 && id != fingerID) return;
    setTarget(touchPosition(args));
    targetLocal_ = worldToBoard(touchPosition(args));
    // Tested before fingerID is set, so the grab sound plays once for each hold.
    if (fingerID == -1) play(soundGrab, 0.5f);
    fingerID = id;
}

void Game9_Maze::OnTouchMove(SendObject& args) {
    if (_STOP_GAME || touchFinger(args) != fingerID) return;
    setTarget(touchPosition(args));
    targetLocal_ = worldToBoard(touchPosition(args));
}

void Game9_Maze::OnTouchEnd(SendObject& args) {
    if (_STOP_GAME) return;
    // Only the hold is released; the target stays at the last point, so the ball is still drawn
    // there.
    if (touchFinger(args) == fingerID) fingerID = -1;
}

void Game9_Maze::onTriggerEnter(engine::Collider&) {
    if (_WIN_GAME) return;
    // The contact is not asked which trigger it came from; the state decides. With the door open,
    // or with no key in play, it is taken as the exit.
    if (dificultad == 3 || DOOR_OPEN) {
        play(soundComplete);
        // Stops the touches at once, 1.5 seconds before the win layer appears.
        _STOP_GAME = true;
        _WIN_GAME = true;
        startRoutine("openWinLayer", openWinLayer(1.5f));
        return;
    }
    // While the door is closed the exit trigger lies behind its solid collider, so the contact
    // is the key's.
    DOOR_OPEN = true;
    play(soundAcierto);
    // The key's trigger has to go: with DOOR_OPEN now set, another contact with it would count as
    // reaching the exit.
    if (keyTrigger_) keyTrigger_->setEnabled(false);
    if (KEY) KEY->setActive(false);
    if (SceneObject* arrow = OUT ? OUT->find("arrow") : nullptr) arrow->setActive(true);
    if (SceneObject* door = OUT ? OUT->find("left") : nullptr) {
        if (auto* c = door->getComponent<BoxCollider>()) c->setEnabled(false);
        if (auto* picture = door->getComponent<engine::RawImageWidget>())
            picture->setColor(engine::Color::white());
    }
}

engine::Routine Game9_Maze::openWinLayer(float time) {
    co_await wait(time);
    _STOP_GAME = true;
    if (WinLayer) WinLayer->setActive(true);
}

SceneObject* Game9_Maze::cell(int x, int z) const {
    return board ? board->find(std::to_string(z) + "," + std::to_string(x)) : nullptr;
}

void Game9_Maze::play(const engine::AudioClip& clip, float volume) const {
    if (audioSrc && clip) audioSrc->playOneShot(clip, volume);
}

void Game9_Maze::describeFields(engine::Description& out) const {
    out.add("_STOP_GAME", _STOP_GAME);
    out.add("_WIN_GAME", _WIN_GAME);
    out.add("DOOR_OPEN", DOOR_OPEN);
    out.add("width", width);
    out.add("height", height);
    out.add("sizeCell", sizeCell);
    out.add("fingerID", fingerID);
    out.add("startRow", startRow_);
    out.add("exitRow", exitRow_);
    out.add("keyColumn", keyColumn_);
    out.add("keyRow", keyRow_);
    // "N S E W" flags of every screen cell in creation order (z, then x), 1 for a wall.
    out.add("walls", walls_);
}

void PaintPath::start() {
    // The name is shared by all cells, so a new board must not join its trail to the last cell of
    // the one before.
    anteriorPos.clear();
    actualPos = object().name();
}

void PaintPath::onTriggerEnter(engine::Collider&) {
    if (anteriorPos == actualPos) return;
    // The first cell entered only marks where the trail begins, since a segment needs two cells.
    if (anteriorPos.empty()) {
        anteriorPos = actualPos;
        return;
    }
    SceneObject* parent = object().parent();
    SceneObject* current = parent ? parent->find(actualPos) : nullptr;
    SceneObject* previous = parent ? parent->find(anteriorPos) : nullptr;
    // Without both cells nothing can be drawn, so the trail carries on from here.
    if (!current || !previous) {
        anteriorPos = actualPos;
        return;
    }
    auto child = [](SceneObject* o, const char* name) { return o->find(name); };
    SceneObject* currentCenter = child(current, "center");
    // A painted centre means the ball is going back over its trail. Going from A to B and back to
    // A clears B's centre and the arms between them, while A's centre stays lit.
    const bool rubOut = currentCenter && currentCenter->activeSelf();
    auto set = [](SceneObject* o, bool on) {
        if (o) o->setActive(on);
    };
    if (rubOut) {
        set(child(previous, "center"), false);
    } else {
        set(child(previous, "center"), true);
        set(currentCenter, true);
    }
    const bool on = !rubOut;
    const Vec2 a = previous->rect()->anchoredPosition(), b = current->rect()->anchoredPosition();
    // Each step switches two arms that meet at the shared border: moving up sets "up" on the cell
    // left and "down" on the one entered. The x test below is separate, so a diagonal step would
    // switch both pairs.
    if (b.y > a.y) {
        set(child(previous, "up"), on);
        set(child(current, "down"), on);
    } else if (b.y < a.y) {
        set(child(previous, "down"), on);
        set(child(current, "up"), on);
    }
    if (b.x > a.x) {
        set(child(previous, "right"), on);
        set(child(current, "left"), on);
    } else if (b.x < a.x) {
        set(child(previous, "left"), on);
        set(child(current, "right"), on);
    }
    anteriorPos = actualPos;
}

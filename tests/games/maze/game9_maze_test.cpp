// The maze in its scene: sizes per difficulty, the screen walls against the generator's perfect
// maze, the start, exit and key, walls that hold a dragged ball, the key and the door, the one
// dragging finger, the painted trail, and the board on every screen shape and after a resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_rect.h"
#include "games/maze/game9_maze.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

struct CellId {
    int x, z;
    bool operator==(const CellId&) const = default;
    bool operator<(const CellId& o) const { return x != o.x ? x < o.x : z < o.z; }
};

class Game9MazeTest : public ::testing::Test {
  protected:
    void start(int dificultad, uint32_t seed = 4, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game9_Maze", dificultad, seed, screen}));
        game = run.component<Game9_Maze>("Game9_Maze");
        ASSERT_NE(game, nullptr);
        run.runFor(0.1);  // laid out, the ball in the simulation
    }
    SceneRunner& runner() { return run.runner(); }
    SceneObject* cell(CellId c) const { return game->cell(c.x, c.z); }
    // Whether the screen side ("N" top, "S" bottom, "E" right, "W" left) holds the ball.
    bool solid(CellId c, const char* side) const {
        SceneObject* s = cell(c)->find(side);
        if (!s->activeInHierarchy()) return false;
        auto* collider = s->getComponent<BoxCollider>();
        return collider->enabled() && !collider->isTrigger;
    }
    bool drawn(CellId c, const char* side) const {
        SceneObject* s = cell(c)->find(side);
        return s->activeInHierarchy() && s->getComponent<RawImageWidget>()->enabled();
    }
    // The screen neighbour across a side, by the half-turned arrangement.
    static CellId across(CellId c, const char* side) {
        const std::string s = side;
        if (s == "N") return {c.x, c.z - 1};
        if (s == "S") return {c.x, c.z + 1};
        if (s == "E") return {c.x - 1, c.z};
        return {c.x + 1, c.z};
    }
    bool inside(CellId c) const {
        return c.x >= 0 && c.x < game->width && c.z >= 0 && c.z < game->height;
    }
    CellId startCell() const { return {game->width - 1, game->startRow()}; }
    CellId exitCell() const { return {0, game->exitRow()}; }
    CellId keyCell() const { return {game->width - 1 - game->keyColumn(), game->keyRow()}; }
    // The cells from `from` to `to` through open sides.
    std::vector<CellId> path(CellId from, CellId to) const {
        std::map<CellId, CellId> cameFrom{{from, from}};
        std::deque<CellId> todo{from};
        while (!todo.empty()) {
            const CellId c = todo.front();
            todo.pop_front();
            if (c == to) break;
            for (const char* side : {"N", "S", "E", "W"}) {
                const CellId n = across(c, side);
                if (!inside(n) || solid(c, side) || cameFrom.count(n)) continue;
                cameFrom[n] = c;
                todo.push_back(n);
            }
        }
        std::vector<CellId> out;
        if (!cameFrom.count(to)) return out;
        for (CellId c = to; !(c == from); c = cameFrom[c]) out.insert(out.begin(), c);
        out.insert(out.begin(), from);
        return out;
    }
    Vec2 centre(CellId c) const { return cell(c)->rect()->worldCenter(); }
    Vec2 ballAt() const { return game->ball->rect()->worldCenter(); }
    float ballRadius() const {
        const auto k = game->ball->rect()->worldCorners();
        return (k[2].x - k[0].x) / 2;
    }
    // A finger that slides to `to` in small steps, then waits for the ball to settle.
    void slide(Vec2 to, int finger = 1) {
        const Vec2 from = lastTouch_;
        for (int k = 1; k <= 6; ++k) {
            const float t = k / 6.0f;
            runner().touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                               finger);
        }
        lastTouch_ = to;
        run.runUntil(
            [&] {
                const Vec2 b = ballAt();
                return std::hypot(b.x - to.x, b.y - to.y) < 2 || game->WinLayer->activeSelf();
            },
            1.0);
    }
    void grab(int finger = 1) {
        lastTouch_ = ballAt();
        runner().touchBegin(lastTouch_, finger);
    }
    void dragAlong(const std::vector<CellId>& cells, int finger = 1) {
        grab(finger);
        for (const CellId& c : cells) slide(centre(c), finger);
        runner().touchEnd(lastTouch_, finger);
    }

    game_test::GameRun run;
    Game9_Maze* game = nullptr;
    Vec2 lastTouch_{};
};

TEST_F(Game9MazeTest, BoardIsFiveHundredSeventyTallWithCellsPerDifficulty) {
    struct Case {
        int dificultad, width, height;
        float side;
    };
    for (const Case k : {Case{1, 7, 6, 95}, Case{2, 13, 10, 57}, Case{3, 25, 18, 570.0f / 18},
                         Case{0, 25, 18, 570.0f / 18}}) {
        SCOPED_TRACE(k.dificultad);
        start(k.dificultad);
        EXPECT_EQ(game->width, k.width);
        EXPECT_EQ(game->height, k.height);
        EXPECT_FLOAT_EQ(game->cellSide(), k.side);
        EXPECT_NEAR(game->board->rect()->size().y, 570, 1e-3);
        EXPECT_NEAR(game->board->rect()->size().x, k.side * k.width, 1e-3);
        EXPECT_EQ(game->board->children().size(), static_cast<size_t>(k.width * k.height));
        const Vec2 s = cell({0, 0})->rect()->size();
        EXPECT_NEAR(s.x, k.side, 1e-3);
        EXPECT_NEAR(s.y, k.side, 1e-3);
        EXPECT_FALSE(game->stopGame());
    }
}

// The screen board is the generator's perfect maze turned by a half turn: cell "z,x" is in
// screen row z from the top and column x from the right, walls drawn and solid, passages
// invisible triggers, the two sides of every inner edge agreeing, one path between any cells.
TEST_F(Game9MazeTest, ScreenWallsAreAPerfectMazeInTheHalfTurnedArrangement) {
    for (const int dificultad : {1, 2, 3}) {
        for (const uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << dificultad << " seed " << seed);
            start(dificultad, seed);
            const int W = game->width, H = game->height;
            const float s = game->cellSide();
            const auto board = game->board->rect()->worldCorners();
            int passages = 0;
            for (int z = 0; z < H; ++z)
                for (int x = 0; x < W; ++x) {
                    const CellId c{x, z};
                    ASSERT_NE(cell(c), nullptr);
                    EXPECT_EQ(cell(c)->name(), std::to_string(z) + "," + std::to_string(x));
                    const Vec2 at = centre(c);
                    EXPECT_NEAR(at.x, board[0].x + (W - 1 - x + 0.5f) * s, 0.01f);
                    EXPECT_NEAR(at.y, board[2].y - (z + 0.5f) * s, 0.01f);
                    for (const char* side : {"N", "S", "E", "W"}) {
                        const bool exitSide = c == exitCell() && std::string(side) == "E";
                        const CellId n = across(c, side);
                        EXPECT_EQ(drawn(c, side), solid(c, side)) << side;
                        auto* collider = cell(c)->find(side)->getComponent<BoxCollider>();
                        const bool across_ = std::string(side) == "N" || std::string(side) == "S";
                        EXPECT_EQ(collider->size.x, across_ ? s + 10 : 5);
                        EXPECT_EQ(collider->size.y, across_ ? 5 : s + 10);
                        if (!inside(n)) {
                            EXPECT_EQ(solid(c, side), !exitSide) << side;
                            continue;
                        }
                        const char* back = std::string(side) == "N"   ? "S"
                                           : std::string(side) == "S" ? "N"
                                           : std::string(side) == "E" ? "W"
                                                                      : "E";
                        EXPECT_EQ(solid(c, side), solid(n, back)) << side;
                        passages += !solid(c, side);
                    }
                }
            EXPECT_EQ(passages / 2, W * H - 1);
            // Every cell reached from the start: with W * H - 1 passages, a tree.
            std::set<CellId> reached{startCell()};
            std::deque<CellId> todo{startCell()};
            while (!todo.empty()) {
                const CellId c = todo.front();
                todo.pop_front();
                for (const char* side : {"N", "S", "E", "W"}) {
                    const CellId n = across(c, side);
                    if (inside(n) && !solid(c, side) && reached.insert(n).second) todo.push_back(n);
                }
            }
            EXPECT_EQ(reached.size(), static_cast<size_t>(W * H));
        }
    }
}

TEST_F(Game9MazeTest, StartLeftExitRightKeyNeverInTheOuterColumns) {
    for (const int dificultad : {1, 2, 3}) {
        std::set<int> keyColumns;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << dificultad << " seed " << seed);
            start(dificultad, seed);
            const float s = game->cellSide();
            const int W = game->width;
            const Vec2 in = game->IN->rect()->anchoredPosition();
            EXPECT_FLOAT_EQ(in.x, game->X(0) + 10);
            EXPECT_FLOAT_EQ(in.y, game->Y(game->startRow()));
            EXPECT_NEAR(game->IN->rect()->size().x, s - 10, 1e-3);
            // The door reads as one even on the hard board's small cells: bigger than a cell,
            // its left edge on the board's right wall at the opening, the bar as tall as it.
            const Vec2 out = game->OUT->rect()->anchoredPosition();
            const float exitSize = game->OUT->rect()->size().x;
            EXPECT_FLOAT_EQ(exitSize, std::max(s - 10, Game9_Maze::kMinExitSize));
            EXPECT_GE(exitSize, std::min(s, 60.0f));
            EXPECT_FLOAT_EQ(out.x - exitSize / 2, game->X(W) - s / 2 - 5);
            EXPECT_FLOAT_EQ(out.y, game->Y(game->exitRow()));
            EXPECT_NEAR(game->OUT->find("left")->rect()->size().y, s, 1e-3);
            EXPECT_FALSE(cell(exitCell())->find("E")->activeSelf());
            // The start's screen cell is in the leftmost column, the exit's in the rightmost.
            EXPECT_NEAR(centre(startCell()).x, game->board->rect()->worldCorners()[0].x + s / 2,
                        0.01f);
            EXPECT_NEAR(centre(exitCell()).x, game->board->rect()->worldCorners()[2].x - s / 2,
                        0.01f);
            const float d = (s - 10) * 0.95f;
            EXPECT_NEAR(game->ball->rect()->size().x, d, 1e-3);
            EXPECT_NEAR(game->ball->getComponent<CircleCollider>()->radius, d / 2, 1e-3);
            // The ball rests on the start row, clear of its cell's walls, where it is pulled.
            const Vec2 b = game->ball->rect()->anchoredPosition();
            EXPECT_NEAR(b.y, in.y, 0.01f);
            EXPECT_LE(b.x, in.x);
            EXPECT_LE(b.x + d / 2, game->X(0) + s / 2 - 2.5f + 1e-3);
            const Vec2 target = game->ball->getComponent<TargetJoint>()->target();
            EXPECT_NEAR(ballAt().x, target.x, 0.5f);
            EXPECT_NEAR(ballAt().y, target.y, 0.5f);
            SceneObject* door = game->OUT->find("left");
            auto* doorCollider = door->getComponent<BoxCollider>();
            if (dificultad == 3) {
                EXPECT_FALSE(game->KEY->activeSelf());
                EXPECT_FALSE(game->keyTrigger()->enabled());
                EXPECT_FALSE(doorCollider->enabled());
                EXPECT_TRUE(game->OUT->find("arrow")->activeSelf());
                continue;
            }
            EXPECT_GE(game->keyColumn(), 1);
            EXPECT_LE(game->keyColumn(), W - 2);
            keyColumns.insert(game->keyColumn());
            EXPECT_TRUE(game->KEY->activeSelf());
            EXPECT_FLOAT_EQ(game->KEY->rect()->anchoredPosition().x, game->X(game->keyColumn()));
            EXPECT_TRUE(game->keyTrigger()->enabled());
            EXPECT_NEAR(game->keyTrigger()->radius, s / 2.2f, 1e-3);  // one pixel per unit
            EXPECT_TRUE(doorCollider->enabled());
            EXPECT_EQ(door->getComponent<RawImageWidget>()->color(), Color::black());
            EXPECT_FALSE(game->OUT->find("arrow")->activeSelf());
        }
        if (dificultad != 3) {
            EXPECT_GE(keyColumns.size(), 3u);
        }
    }
}

// Dragged hard against every solid side of the start cell, the ball stays in its cell.
TEST_F(Game9MazeTest, ABallDraggedIntoAWallStaysOutOfIt) {
    for (const int dificultad : {1, 3}) {
        for (const uint32_t seed : {3u, 5u, 9u}) {
            start(dificultad, seed);
            const CellId c = startCell();
            for (const char* side : {"N", "S", "E", "W"}) {
                if (!solid(c, side)) continue;
                SCOPED_TRACE(testing::Message() << dificultad << " seed " << seed << " " << side);
                const Vec2 mid = centre(c);
                const float s = game->cellSide();
                const std::string k = side;
                const Vec2 dir = k == "N"   ? Vec2{0, 1}
                                 : k == "S" ? Vec2{0, -1}
                                 : k == "E" ? Vec2{1, 0}
                                            : Vec2{-1, 0};
                grab();
                slide(mid);
                // Far beyond the wall, in one jump and then held there.
                runner().touchMove({mid.x + dir.x * 3 * s, mid.y + dir.y * 3 * s}, 1);
                run.runFor(1.0);
                const Vec2 b = ballAt();
                const float reach = (dir.x * (b.x - mid.x) + dir.y * (b.y - mid.y)) + ballRadius();
                EXPECT_LE(reach, s / 2 - 2.5f + 0.75f);  // the wall's near face, within slop
                EXPECT_GT(reach, s / 2 - 2.5f - 3);      // and the ball did go up to it
                runner().touchEnd(b, 1);
                run.runFor(0.3);
            }
        }
    }
}

TEST_F(Game9MazeTest, OnEasyTheExitNeedsTheKeyOnHardItIsOpen) {
    // A maze whose way out does not pass the key.
    bool found = false;
    for (uint32_t seed = 1; seed <= 30 && !found; ++seed) {
        start(1, seed);
        const std::vector<CellId> way = path(startCell(), exitCell());
        found = std::find(way.begin(), way.end(), keyCell()) == way.end();
    }
    ASSERT_TRUE(found);
    // Straight to the exit: the closed door holds the ball.
    std::vector<CellId> toExit = path(startCell(), exitCell());
    dragAlong(toExit);
    grab();
    slide({centre(exitCell()).x + game->cellSide() * 1.5f, centre(exitCell()).y});
    run.runFor(2);
    EXPECT_FALSE(game->winGame());
    EXPECT_FALSE(game->doorOpen());
    EXPECT_EQ(run.played("complete"), 0);
    runner().touchEnd(lastTouch_, 1);

    // Then to the key: the door opens.
    dragAlong(path(exitCell(), keyCell()));
    EXPECT_TRUE(game->doorOpen());
    EXPECT_EQ(run.played("correct"), 1);
    EXPECT_FALSE(game->KEY->activeSelf());
    EXPECT_FALSE(game->keyTrigger()->enabled());
    EXPECT_TRUE(game->OUT->find("arrow")->activeSelf());
    SceneObject* door = game->OUT->find("left");
    EXPECT_FALSE(door->getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(door->getComponent<RawImageWidget>()->color(), Color::white());
    EXPECT_FALSE(game->winGame());

    // And out: the win overlay 1.5 s after the exit.
    dragAlong(path(keyCell(), exitCell()));
    grab();
    slide({centre(exitCell()).x + game->cellSide(), centre(exitCell()).y});
    ASSERT_TRUE(game->winGame());
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("complete"), 1);
    EXPECT_EQ(run.played("correct"), 1);
    const double won = run.playedAt("complete", 0);
    EXPECT_FALSE(game->WinLayer->activeSelf());
    run.runUntil(won + 1.5 - run.dt());
    EXPECT_FALSE(game->WinLayer->activeSelf());
    run.runUntil(won + 1.5 + run.dt());
    EXPECT_TRUE(game->WinLayer->activeSelf());
    // Touches after the win are ignored.
    const Vec2 b = ballAt();
    runner().touchBegin({b.x - 200, b.y}, 2);
    run.runFor(0.5);
    EXPECT_NEAR(ballAt().x, b.x, 1);

    start(3, 6);
    dragAlong(path(startCell(), exitCell()));
    grab();
    slide({centre(exitCell()).x + game->cellSide(), centre(exitCell()).y});
    EXPECT_TRUE(game->winGame());
    EXPECT_FALSE(game->doorOpen());
    EXPECT_EQ(run.played("correct"), 0);
    EXPECT_EQ(run.played("complete"), 1);
}

// A child drags down the middle of the passages: every easy and normal maze is won that way,
// start to key to exit. The closed door blocks the opening in the boundary only, so the last
// column and the exit cell stay as wide as any other passage.
TEST_F(Game9MazeTest, EveryEasyAndNormalMazeIsWonAlongTheMiddleOfItsPassages) {
    for (const int dificultad : {1, 2}) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(testing::Message() << dificultad << " seed " << seed);
            start(dificultad, seed);
            dragAlong(path(startCell(), keyCell()));
            ASSERT_TRUE(game->doorOpen()) << "the ball stopped at " << ballAt().x << ", "
                                          << ballAt().y;
            dragAlong(path(keyCell(), exitCell()));
            ASSERT_NEAR(ballAt().x, centre(exitCell()).x, 2);
            ASSERT_NEAR(ballAt().y, centre(exitCell()).y, 2);
            grab();
            slide({centre(exitCell()).x + game->cellSide(), centre(exitCell()).y});
            runner().touchEnd(lastTouch_, 1);
            EXPECT_TRUE(game->winGame());
        }
    }
}

TEST_F(Game9MazeTest, ASecondFingerDoesNotMoveTheBallUntilTheFirstLifts) {
    start(2, 7);
    const std::vector<CellId> way = path(startCell(), exitCell());
    ASSERT_GE(way.size(), 2u);
    const Vec2 target = game->ball->getComponent<TargetJoint>()->target();
    grab(3);
    EXPECT_EQ(game->finger(), 3);
    EXPECT_EQ(run.played("tap"), 1);  // the grab answers
    runner().touchBegin(centre(way[1]), 4);
    runner().touchMove({target.x + 40, target.y + 40}, 4);
    EXPECT_EQ(game->finger(), 3);
    run.runFor(0.5);
    EXPECT_NEAR(ballAt().x, target.x, 1);
    EXPECT_NEAR(ballAt().y, target.y, 1);
    runner().touchEnd(target, 3);
    EXPECT_EQ(game->finger(), -1);
    runner().touchMove(centre(way[1]), 4);  // still not the dragging finger
    run.runFor(0.5);
    EXPECT_NEAR(ballAt().x, target.x, 1);
    // The next touch that begins takes over.
    lastTouch_ = ballAt();
    runner().touchBegin(lastTouch_, 5);
    EXPECT_EQ(game->finger(), 5);
    slide(centre(way[1]), 5);
    EXPECT_NEAR(ballAt().x, centre(way[1]).x, 2);
    EXPECT_NEAR(ballAt().y, centre(way[1]).y, 2);
}

TEST_F(Game9MazeTest, GoingBackRubsOutTheTrailSoOnlyThePathFromTheStartStaysPainted) {
    start(1, 2);
    // The longest way out of the start, five cells or more.
    std::vector<CellId> way;
    for (int z = 0; z < game->height; ++z)
        for (int x = 0; x < game->width; ++x) {
            std::vector<CellId> p = path(startCell(), {x, z});
            if (p.size() > way.size()) way = p;
        }
    ASSERT_GE(way.size(), 5u);
    way.resize(5);
    grab();
    for (const CellId& c : way) slide(centre(c));
    // Back two cells; then the cells the ball stands on and came through show the trail.
    slide(centre(way[3]));
    slide(centre(way[2]));
    runner().touchEnd(lastTouch_, 1);
    auto painted = [&](CellId c, const char* piece) { return cell(c)->find(piece)->activeSelf(); };
    std::map<CellId, std::set<std::string>> want;
    for (size_t i = 0; i <= 2; ++i) want[way[i]].insert("center");
    for (size_t i = 0; i < 2; ++i) {
        const CellId a = way[i], b = way[i + 1];
        const bool vertical = a.x == b.x;
        // b is above a when its row is smaller; right of it when its x is smaller.
        if (vertical) {
            want[a].insert(b.z < a.z ? "up" : "down");
            want[b].insert(b.z < a.z ? "down" : "up");
        } else {
            want[a].insert(b.x < a.x ? "right" : "left");
            want[b].insert(b.x < a.x ? "left" : "right");
        }
    }
    for (int z = 0; z < game->height; ++z)
        for (int x = 0; x < game->width; ++x)
            for (const char* piece : {"center", "up", "down", "left", "right"}) {
                const CellId c{x, z};
                EXPECT_EQ(painted(c, piece), want[c].count(piece) == 1)
                    << x << "," << z << " " << piece;
            }
    EXPECT_EQ(PaintPath::anteriorPos, cell(way[2])->name());
}

TEST_F(Game9MazeTest, BoardFitsEveryScreenShapeAndFollowsAResize) {
    struct Case {
        int dificultad;
        Vec2 from, to;
    };
    const Case cases[] = {{3, {1280, 720}, {1024, 768}},
                          {1, {1024, 768}, {1600, 720}},
                          {2, {2400, 1080}, {1280, 720}},
                          {3, {1600, 720}, {2400, 1080}}};
    for (const Case& k : cases) {
        start(k.dificultad, 8, k.from);
        const std::vector<CellId> way = path(startCell(), exitCell());
        ASSERT_GE(way.size(), 2u);
        grab();
        slide(centre(way[1]));
        for (const Vec2 screen : {k.from, k.to}) {
            SCOPED_TRACE(testing::Message() << k.dificultad << " " << screen.x << "x" << screen.y);
            if (!(screen == k.from)) {
                runner().touchEnd(lastTouch_, 1);
                runner().resize(screen);
                run.runFor(0.5);
            }
            const float unit = screen.y / 720;
            const auto home = run.find("Canvas/Home")->rect()->worldCorners();
            const auto board = game->board->rect()->worldCorners();
            const auto out = game->OUT->rect()->worldCorners();
            EXPECT_GE(board[0].x, 0);
            EXPECT_GE(board[0].y, 0);
            EXPECT_LE(out[2].x, screen.x);
            EXPECT_LE(board[2].y, screen.y);
            EXPECT_TRUE(board[0].x >= home[2].x || board[2].y <= home[0].y);
            EXPECT_NEAR((board[2].y - board[0].y) / unit, 570, 0.5f);
            // The ball stays in the cell it was dragged to; the triggers sit on the board.
            EXPECT_NEAR(ballAt().x, centre(way[1]).x, 2 * unit);
            EXPECT_NEAR(ballAt().y, centre(way[1]).y, 2 * unit);
            const Vec2 exitAt = game->exitTrigger()->offset;
            EXPECT_NEAR(exitAt.x, out[0].x + (game->cellSide() / 2 + 15) * unit, 0.5f);
            EXPECT_NEAR(exitAt.y, game->OUT->rect()->worldCenter().y, 0.5f);
            EXPECT_NEAR(game->exitTrigger()->size.x, game->cellSide() * unit, 0.01f);
        }
        // Still playable: on to the next cell of the way.
        if (way.size() > 2) {
            grab();
            slide(centre(way[2]));
            EXPECT_NEAR(ballAt().x, centre(way[2]).x, 2);
            EXPECT_NEAR(ballAt().y, centre(way[2]).y, 2);
        }
    }
}

}  // namespace

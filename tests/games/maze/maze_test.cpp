// Maze generator: the structure of every generated maze over many sizes and seeds, names,
// placement of the objects, the deferred delete and the exhausted-cell error.
#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "games/maze/maze.h"

namespace {

// Builds mazes in a bare world and checks what the generator leaves behind: the cell grid, the
// edges between cells, the object tree and the log. Each test gets a fresh world and templates
// from SetUp, then usually calls generate, which seeds the shared random source before anything is
// created. checkMaze walks a finished maze cell by cell and then floods it from one corner.
// Deletion takes effect only when a frame runs, so tests that build many mazes call Delete and
// then world_.frame before the next one.
class MazeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        templates_ = createBareMazeTemplates(world_);
    }

    Maze* generate(IntVector2 size, uint32_t seed) {
        engine::Random::seed(seed);
        Maze* maze = createMaze(world_, templates_, size);
        maze->Generate();
        return maze;
    }

    // Declared before templates_, so it is constructed first and destroyed last; SetUp fills
    // templates_ from it.
    engine::World world_{engine::World::Options{}};
    MazeTemplates templates_;
};

// A null edge also gives false, because dynamic_cast of a null pointer yields null.
bool isPassage(const MazeCellEdge* e) {
    return dynamic_cast<const MazePassage*>(e) != nullptr;
}

// Every structural rule of a finished maze; counts passage pairs and checks they join all cells.
void checkMaze(const Maze& maze) {
    // The grid is indexed cells[x][z], columns first. Both dimensions are asserted, not just
    // expected, since the steps below index and dereference on the strength of them.
    const IntVector2 size = maze.size;
    ASSERT_EQ(static_cast<int>(maze.cells.size()), size.x);
    int passageSides = 0;
    size_t cellChildren = 0;
    for (int x = 0; x < size.x; ++x) {
        ASSERT_EQ(static_cast<int>(maze.cells[x].size()), size.z);
        for (int z = 0; z < size.z; ++z) {
            const MazeCell* cell = maze.GetCell({x, z});
            ASSERT_NE(cell, nullptr);
            SCOPED_TRACE(cell->object().name());
            EXPECT_EQ(cell->coordinates, IntVector2(x, z));
            EXPECT_EQ(cell->object().name(),
                      "Maze Cell " + std::to_string(x) + ", " + std::to_string(z));
            EXPECT_EQ(cell->object().parent(), &maze.object());
            // One unit from each neighbour, and the grid centred on the maze: a cell and its
            // mirror cell through the centre lie opposite each other.
            const engine::Vec3 at = cell->transform().localPosition;
            EXPECT_EQ(at.y, 0);
            if (x > 0) {
                EXPECT_EQ(at - maze.GetCell({x - 1, z})->transform().localPosition,
                          engine::Vec3(1, 0, 0));
            }
            if (z > 0) {
                EXPECT_EQ(at - maze.GetCell({x, z - 1})->transform().localPosition,
                          engine::Vec3(0, 0, 1));
            }
            // For a width of 3, x = 0 pairs with x = 2 and their positions must cancel out. In an
            // odd-sized grid the middle cell is its own mirror, so it must sit exactly at the
            // origin.
            EXPECT_EQ(
                at + maze.GetCell({size.x - 1 - x, size.z - 1 - z})->transform().localPosition,
                engine::Vec3(0, 0, 0));
            EXPECT_TRUE(cell->IsFullyInitialized());
            EXPECT_EQ(cell->object().childCount(), 4u);
            ++cellChildren;
            for (int d = 0; d < MazeDirections::Count; ++d) {
                const auto dir = static_cast<MazeDirection>(d);
                const MazeCellEdge* edge = cell->GetEdge(dir);
                ASSERT_NE(edge, nullptr);
                EXPECT_EQ(edge->cell, cell);
                EXPECT_EQ(edge->direction, dir);
                EXPECT_EQ(edge->object().parent(), &cell->object());
                EXPECT_EQ(edge->transform().localPosition, engine::Vec3(0, 0, 0));
                // The edge shares its cell's position and only its rotation tells the sides apart:
                // d = 3 must be turned by 270 degrees.
                EXPECT_EQ(edge->transform().localEulerAngles, engine::Vec3(0, 90.0f * d, 0));
                EXPECT_EQ(edge->object().name(),
                          isPassage(edge) ? "Maze Passage(Clone)" : "Maze Wall(Clone)");
                const IntVector2 n = cell->coordinates + MazeDirections::ToIntVector2(dir);
                // A side facing out of the grid has no neighbour to compare with, so it must be a
                // wall without otherCell, and the loop moves on before looking up a cell at n.
                if (!maze.ContainsCoordinates(n)) {
                    EXPECT_FALSE(isPassage(edge)) << "boundary side " << d;
                    EXPECT_EQ(edge->otherCell, nullptr);
                    continue;
                }
                const MazeCell* other = maze.GetCell(n);
                EXPECT_EQ(edge->otherCell, other);
                // Two neighbouring cells each own a separate edge object for their shared side.
                // The two must be of the same kind and name each other's cell, or a side could be
                // open from one cell and closed from the other.
                const MazeCellEdge* back = other->GetEdge(MazeDirections::GetOpposite(dir));
                ASSERT_NE(back, nullptr);
                EXPECT_NE(back, edge);
                EXPECT_EQ(isPassage(back), isPassage(edge));
                EXPECT_EQ(back->otherCell, cell);
                // An inner passage is met twice, once from each of its two cells, hence the factor
                // 2 in the total below.
                if (isPassage(edge)) ++passageSides;
            }
        }
    }
    EXPECT_EQ(maze.object().childCount(), cellChildren);
    // N cells joined without loops need exactly N - 1 passage pairs: a 3 x 5 maze has 15 cells, 14
    // pairs and 28 sides. This count alone would allow a loop plus a cut-off cell; together with
    // the flood below it rules out both.
    EXPECT_EQ(passageSides, 2 * (size.x * size.z - 1));

    // Every cell is reached from (0, 0) through passages.
    std::set<std::pair<int, int>> seen{{0, 0}};
    std::queue<const MazeCell*> open;
    open.push(maze.GetCell({0, 0}));
    while (!open.empty()) {
        const MazeCell* c = open.front();
        open.pop();
        // insert reports true only for coordinates not seen before, so a cell is queued at most
        // once and the search ends even if the passages form a loop.
        for (const MazeCellEdge* e : c->edges)
            if (isPassage(e) &&
                seen.insert({e->otherCell->coordinates.x, e->otherCell->coordinates.z}).second)
                open.push(e->otherCell);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), size.x * size.z);
}

}  // namespace

TEST_F(MazeTest, EveryMazeIsPerfect) {
    const IntVector2 sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {7, 6}, {13, 10}, {25, 18}};
    for (const IntVector2& size : sizes) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.z << " seed " << seed);
            Maze* maze = generate(size, seed);
            checkMaze(*maze);
            // A failed ASSERT inside checkMaze returns only from checkMaze, so the test has to
            // stop itself here.
            if (HasFatalFailure()) return;
            maze->Delete();
            // The frame carries out the pending Delete, so mazes don't pile up in the world across
            // the 96 combinations.
            world_.frame(1.0 / 60.0);
        }
    }
}

// The corridor has every inner side open: N - 1 passage pairs and walls everywhere else.
TEST_F(MazeTest, OneByNIsACorridor) {
    Maze* maze = generate({1, 6}, 3);
    for (int z = 0; z < 6; ++z) {
        const MazeCell* cell = maze->GetCell({0, z});
        // Six cells in a row have just five inner sides, and joining them all takes five pairs, so
        // the result doesn't depend on the seed. North leads to z + 1, so only the last cell is
        // closed there.
        EXPECT_EQ(isPassage(cell->GetEdge(MazeDirection::North)), z < 5);
        EXPECT_EQ(isPassage(cell->GetEdge(MazeDirection::South)), z > 0);
        EXPECT_FALSE(isPassage(cell->GetEdge(MazeDirection::East)));
        EXPECT_FALSE(isPassage(cell->GetEdge(MazeDirection::West)));
        // Six unit cells centred on the maze: from -2.5 to 2.5 along z.
        EXPECT_EQ(cell->transform().localPosition, engine::Vec3(0, 0, z - 2.5f));
    }
}

TEST_F(MazeTest, SameSeedSameMaze) {
    // Flattens the maze to one flag per edge in grid order, so equal vectors mean the same sides
    // are open.
    auto layout = [](const Maze& m) {
        std::vector<bool> open;
        for (const auto& column : m.cells)
            for (const MazeCell* c : column)
                for (const MazeCellEdge* e : c->edges) open.push_back(isPassage(e));
        return open;
    };
    const auto a = layout(*generate({8, 8}, 77));
    const auto b = layout(*generate({8, 8}, 77));
    const auto c = layout(*generate({8, 8}, 78));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Generate plans the walk before making objects; it must come out as the walk made one step at
// a time: the same draws, cells in the same order under the maze, each cell's edges in the
// same order, types, directions and neighbours.
TEST_F(MazeTest, ThePlannedWalkBuildsWhatTheStepByStepWalkBuilds) {
    // Follows the children in object order instead of the grid, so a difference in creation order
    // shows up even when the finished layouts match. A missing neighbour is written as "-".
    auto describe = [](const Maze& m) {
        std::vector<std::string> out;
        for (const auto& cellObject : m.object().children()) {
            out.push_back(cellObject->name());
            for (const auto& edgeObject : cellObject->children()) {
                const auto* e = edgeObject->getComponent<MazeCellEdge>();
                out.push_back(edgeObject->name() + " " +
                              std::to_string(static_cast<int>(e->direction)) + " " +
                              (e->cell ? e->cell->object().name() : "-") + " " +
                              (e->otherCell ? e->otherCell->object().name() : "-"));
            }
        }
        return out;
    };
    const IntVector2 sizes[] = {{1, 1}, {1, 7}, {6, 1}, {2, 3}, {7, 6}, {25, 18}, {40, 3}};
    for (const IntVector2& size : sizes) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.z << " seed " << seed);
            Maze* planned = generate(size, seed);
            // Read before reseeding, while the count still belongs to the planned walk.
            const uint64_t plannedDraws = engine::Random::shared().draws();
            // Repeats the order used in generate, seed, then create, then walk, so both walks
            // start from the same random state.
            engine::Random::seed(seed);
            Maze* stepped = createMaze(world_, templates_, size);
            stepped->GenerateStepByStep();
            EXPECT_EQ(engine::Random::shared().draws(), plannedDraws);
            EXPECT_EQ(describe(*planned), describe(*stepped));
            planned->Delete();
            stepped->Delete();
            world_.frame(1.0 / 60.0);
        }
    }
}

TEST_F(MazeTest, DeleteWaitsForTheEndOfTheFrame) {
    Maze* maze = generate({4, 3}, 1);
    maze->Delete();
    EXPECT_NE(world_.find("Maze"), nullptr);
    // Cell (3, 2) is in the last row of a 4 x 3 maze, so its north side is a wall for any seed.
    EXPECT_EQ(maze->GetCell({3, 2})->GetEdge(MazeDirection::North)->object().name(),
              "Maze Wall(Clone)");  // still readable this frame
    world_.frame(1.0 / 60.0);
    EXPECT_EQ(world_.find("Maze"), nullptr);
    // Only the three templates are left.
    EXPECT_EQ(world_.roots().size(), 3u);
}

TEST_F(MazeTest, RandomUninitializedDirectionOnAFinishedCellFails) {
    Maze* maze = generate({2, 1}, 5);
    MazeCell* cell = maze->GetCell({0, 0});
    try {
        // Generation has already given this cell an edge on every side, so no direction is left to
        // draw and the call must throw; FAIL is reached only if it returns.
        cell->RandomUninitializedDirection();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "MazeCell has no uninitialized directions left.");
    }
}

TEST_F(MazeTest, EmptySizeMakesNoCells) {
    for (const IntVector2 size : {IntVector2(0, 4), IntVector2(3, 0), IntVector2(-1, 2)}) {
        // Clears the captured log on each pass, so the message found below comes from this size
        // and not an earlier one.
        engine::Log::clearCaptured();
        Maze* maze = generate(size, 1);
        EXPECT_TRUE(maze->cells.empty());
        EXPECT_EQ(maze->object().childCount(), 0u);
        EXPECT_TRUE(engine::Log::contains("Maze size must be at least 1 x 1"));
    }
}

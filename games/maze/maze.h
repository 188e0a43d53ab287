// Perfect-maze generator: depth-first growth over a grid of cells whose sides become passages or
// walls, all built as scene objects from three templates.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

struct IntVector2 {
    int32_t x = 0;  // column
    int32_t z = 0;  // row

    constexpr IntVector2() = default;
    constexpr IntVector2(int32_t x_, int32_t z_) : x(x_), z(z_) {}
    constexpr IntVector2 operator+(IntVector2 o) const { return {x + o.x, z + o.z}; }
    constexpr bool operator==(const IntVector2&) const = default;
};

enum class MazeDirection : int32_t { North = 0, East = 1, South = 2, West = 3 };

// x grows eastwards, z northwards; rotations turn a north-side edge onto the other sides.
class MazeDirections {
  public:
    static constexpr int Count = 4;

    static MazeDirection RandomValue();
    static MazeDirection GetOpposite(MazeDirection direction);
    static IntVector2 ToIntVector2(MazeDirection direction);
    // Local Euler angles in degrees, about the vertical (y) axis.
    static engine::Vec3 ToRotation(MazeDirection direction);

  private:
    static constexpr std::array<MazeDirection, Count> opposites = {
        MazeDirection::South, MazeDirection::West, MazeDirection::North, MazeDirection::East};
    static constexpr std::array<IntVector2, Count> vectors = {IntVector2(0, 1), IntVector2(1, 0),
                                                              IntVector2(0, -1), IntVector2(-1, 0)};
    static constexpr std::array<engine::Vec3, Count> rotations = {
        engine::Vec3(0, 0, 0), engine::Vec3(0, 90, 0), engine::Vec3(0, 180, 0),
        engine::Vec3(0, 270, 0)};
};

class MazeCellEdge;

class MazeCell : public engine::Component {
  public:
    IntVector2 coordinates;
    std::array<MazeCellEdge*, MazeDirections::Count> edges{};

    bool IsFullyInitialized() const { return initializedEdgeCount == MazeDirections::Count; }
    // Each side without an edge is equally likely. Throws std::logic_error on a finished cell.
    MazeDirection RandomUninitializedDirection() const;
    MazeCellEdge* GetEdge(MazeDirection direction) const {
        return edges[static_cast<int>(direction)];
    }
    void SetEdge(MazeDirection direction, MazeCellEdge* edge);

    std::string typeName() const override { return "MazeCell"; }

  private:
    int32_t initializedEdgeCount = 0;
};

// One side of one cell. An inner side has two edge objects of the same type, one per cell.
class MazeCellEdge : public engine::Component {
  public:
    MazeCell* cell = nullptr;
    MazeCell* otherCell = nullptr;  // empty on the outer boundary
    MazeDirection direction = MazeDirection::North;

    void Initialize(MazeCell* cell_, MazeCell* otherCell_, MazeDirection direction_);

  protected:
    // Only passages and walls exist; the type says whether the side is open.
    MazeCellEdge() = default;
    MazeCellEdge(const MazeCellEdge&) = default;
};

class MazePassage final : public MazeCellEdge {
  public:
    std::string typeName() const override { return "MazePassage"; }
};

class MazeWall final : public MazeCellEdge {
  public:
    std::string typeName() const override { return "MazeWall"; }
};

class Maze : public engine::Component {
  public:
    IntVector2 size;
    // Templates set by the scene. They live outside the maze's own template, so a copy of the
    // maze keeps pointing at the same three.
    MazeCell* cellPrefab = nullptr;
    MazePassage* passagePrefab = nullptr;
    MazeWall* wallPrefab = nullptr;
    // [x][z]; empty until that cell is created.
    std::vector<std::vector<MazeCell*>> cells;

    // Builds a complete maze of size.x by size.z cells (both at least 1) under this object.
    void Generate();
    // The same maze (for the same random state), built one DoNextGenerationStep at a time with
    // the objects made as the walk goes; Generate plans the walk first and then makes them.
    void GenerateStepByStep();
    // Destroys this object with every cell and edge at the end of the frame.
    void Delete();

    IntVector2 RandomCoordinates() const;
    bool ContainsCoordinates(IntVector2 coordinate) const {
        return coordinate.x >= 0 && coordinate.x < size.x && coordinate.z >= 0 &&
               coordinate.z < size.z;
    }
    MazeCell* GetCell(IntVector2 coordinates) const { return cells[coordinates.x][coordinates.z]; }

    void DoFirstGenerationStep(std::vector<MazeCell*>& activeCells);
    void DoNextGenerationStep(std::vector<MazeCell*>& activeCells);
    MazeCell* CreateCell(IntVector2 coordinates);
    void CreatePassage(MazeCell* cell, MazeCell* otherCell, MazeDirection direction);
    void CreateWall(MazeCell* cell, MazeCell* otherCell, MazeDirection direction);
    // One copy of `prefab` on `cell`'s side `direction`, initialised.
    void CreateEdge(const MazeCellEdge& prefab, MazeCell* cell, MazeCell* otherCell,
                    MazeDirection direction);

    std::string typeName() const override { return "Maze"; }
};

// Inactive templates that carry only the generator's components (no art), named as the game's
// are. Tools, tests and benchmarks use them; the game's scene builds its own.
struct MazeTemplates {
    MazeCell* cell = nullptr;
    MazePassage* passage = nullptr;
    MazeWall* wall = nullptr;
};
MazeTemplates createBareMazeTemplates(engine::World& world);
// A new object "Maze" with a Maze of the given size using `templates`.
Maze* createMaze(engine::World& world, const MazeTemplates& templates, IntVector2 size);

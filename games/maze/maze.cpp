// Maze generation: cells created through passages from a stack of active cells.
#include "games/maze/maze.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

MazeDirection MazeDirections::RandomValue() {
    return static_cast<MazeDirection>(engine::Random::range(0, Count));
}

MazeDirection MazeDirections::GetOpposite(MazeDirection direction) {
    return opposites[static_cast<int>(direction)];
}

IntVector2 MazeDirections::ToIntVector2(MazeDirection direction) {
    return vectors[static_cast<int>(direction)];
}

engine::Vec3 MazeDirections::ToRotation(MazeDirection direction) {
    return rotations[static_cast<int>(direction)];
}

MazeDirection MazeCell::RandomUninitializedDirection() const {
    int skips = engine::Random::range(0, MazeDirections::Count - initializedEdgeCount);
    for (int i = 0; i < MazeDirections::Count; ++i) {
        if (edges[i]) continue;
        if (skips == 0) return static_cast<MazeDirection>(i);
        --skips;
    }
    throw std::logic_error("MazeCell has no uninitialized directions left.");
}

void MazeCell::SetEdge(MazeDirection direction, MazeCellEdge* edge) {
    edges[static_cast<int>(direction)] = edge;
    ++initializedEdgeCount;
}

void MazeCellEdge::Initialize(MazeCell* cell_, MazeCell* otherCell_, MazeDirection direction_) {
    cell = cell_;
    otherCell = otherCell_;
    direction = direction_;
    cell->SetEdge(direction, this);
    object().setParent(&cell->object(), false);
    transform().localPosition = engine::Vec3(0, 0, 0);
    transform().localEulerAngles = MazeDirections::ToRotation(direction);
}

void Maze::Generate() {
    if (size.x < 1 || size.z < 1) {
        // A cell at RandomCoordinates would lie outside the grid.
        engine::Log::error("Maze size must be at least 1 x 1, not ", size.x, " x ", size.z, ".");
        cells.clear();
        return;
    }
    cells.assign(size.x, std::vector<MazeCell*>(size.z, nullptr));
    std::vector<MazeCell*> activeCells;
    DoFirstGenerationStep(activeCells);
    while (!activeCells.empty()) DoNextGenerationStep(activeCells);
}

void Maze::Delete() {
    world().destroy(&object());
}

IntVector2 Maze::RandomCoordinates() const {
    const int x = engine::Random::range(0, size.x);
    const int z = engine::Random::range(0, size.z);
    return {x, z};
}

void Maze::DoFirstGenerationStep(std::vector<MazeCell*>& activeCells) {
    activeCells.push_back(CreateCell(RandomCoordinates()));
}

void Maze::DoNextGenerationStep(std::vector<MazeCell*>& activeCells) {
    // A stack: the newest cell is always the one grown, which makes the maze depth-first.
    MazeCell* currentCell = activeCells.back();
    if (currentCell->IsFullyInitialized()) {
        activeCells.pop_back();
        return;
    }
    const MazeDirection direction = currentCell->RandomUninitializedDirection();
    const IntVector2 coordinates =
        currentCell->coordinates + MazeDirections::ToIntVector2(direction);
    if (ContainsCoordinates(coordinates)) {
        MazeCell* neighbor = GetCell(coordinates);
        if (!neighbor) {
            neighbor = CreateCell(coordinates);
            CreatePassage(currentCell, neighbor, direction);
            activeCells.push_back(neighbor);
        } else {
            CreateWall(currentCell, neighbor, direction);
        }
    } else {
        CreateWall(currentCell, nullptr, direction);
    }
}

MazeCell* Maze::CreateCell(IntVector2 coordinates) {
    // Made in place: the generator's templates carry no behaviour that depends on where a
    // copy first wakes, and a copy made at the root would only be moved here.
    engine::SceneObject* copy = world().instantiate(cellPrefab->object(), &object());
    MazeCell* newCell = copy->getComponent<MazeCell>();
    cells[coordinates.x][coordinates.z] = newCell;
    newCell->coordinates = coordinates;
    // "Maze Cell x, z", written in one buffer: a board names hundreds of cells.
    char name[48] = "Maze Cell ";
    char* end = name + sizeof(name);
    char* p = std::to_chars(name + 10, end - 2, coordinates.x).ptr;  // room for the ", "
    *p++ = ',';
    *p++ = ' ';
    p = std::to_chars(p, end, coordinates.z).ptr;
    copy->setName(std::string(name, p));
    copy->transform().localPosition =
        engine::Vec3(coordinates.x - size.x * 0.5f + 0.5f, 0, coordinates.z - size.z * 0.5f + 0.5f);
    return newCell;
}

void Maze::CreatePassage(MazeCell* cell, MazeCell* otherCell, MazeDirection direction) {
    engine::World& w = world();
    MazePassage* passage =
        w.instantiate(passagePrefab->object(), &cell->object())->getComponent<MazePassage>();
    passage->Initialize(cell, otherCell, direction);
    passage =
        w.instantiate(passagePrefab->object(), &otherCell->object())->getComponent<MazePassage>();
    passage->Initialize(otherCell, cell, MazeDirections::GetOpposite(direction));
}

void Maze::CreateWall(MazeCell* cell, MazeCell* otherCell, MazeDirection direction) {
    engine::World& w = world();
    MazeWall* wall = w.instantiate(wallPrefab->object(), &cell->object())->getComponent<MazeWall>();
    wall->Initialize(cell, otherCell, direction);
    if (otherCell) {
        wall = w.instantiate(wallPrefab->object(), &otherCell->object())->getComponent<MazeWall>();
        wall->Initialize(otherCell, cell, MazeDirections::GetOpposite(direction));
    }
}

MazeTemplates createBareMazeTemplates(engine::World& world) {
    MazeTemplates t;
    engine::SceneObject* cell = world.createObject("Maze Cell");
    t.cell = cell->addComponent<MazeCell>();
    engine::SceneObject* passage = world.createObject("Maze Passage");
    t.passage = passage->addComponent<MazePassage>();
    engine::SceneObject* wall = world.createObject("Maze Wall");
    t.wall = wall->addComponent<MazeWall>();
    for (engine::SceneObject* o : {cell, passage, wall}) o->setActive(false);
    return t;
}

Maze* createMaze(engine::World& world, const MazeTemplates& templates, IntVector2 size) {
    Maze* maze = world.createObject("Maze")->addComponent<Maze>();
    maze->size = size;
    maze->cellPrefab = templates.cell;
    maze->passagePrefab = templates.passage;
    maze->wallPrefab = templates.wall;
    return maze;
}

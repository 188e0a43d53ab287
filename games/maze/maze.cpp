// Maze generation: cells created through passages from a stack of active cells.
#include "games/maze/maze.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// Builds the maze as a tree of scene objects, settling one side of one cell at a time. Generate
// empties the grid, places a first cell at random and then works on the newest active cell: a side
// facing an empty slot becomes a passage to a new cell, any other side a wall. Each edge registers
// with its cell through Initialize and SetEdge, and the count kept there tells the stack when to
// drop that cell. Size and templates must be set before Generate runs.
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
    // Draws how many free sides to pass over, so no draw is wasted on a taken one. With North and
    // South taken the draw is 0 or 1: 0 returns East, 1 returns West.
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
    // Counts calls, not filled slots, so a side may be set only once; a repeat would make the cell
    // look finished too early.
    ++initializedEdgeCount;
}

void MazeCellEdge::Initialize(MazeCell* cell_, MazeCell* otherCell_, MazeDirection direction_) {
    cell = cell_;
    otherCell = otherCell_;
    direction = direction_;
    cell->SetEdge(direction, this);
    object().setParent(&cell->object(), false);
    engine::Transform& t = object().transform();  // inline, unlike Component::transform()
    t.localPosition = engine::Vec3(0, 0, 0);
    t.localEulerAngles = MazeDirections::ToRotation(direction);
}

namespace {

// One cell of the walk's own grid: which sides are decided, which of them are walls, and the
// order they were decided in (the order the cell's edge objects are made in).
struct PlannedCell {
    uint8_t decided = 0;  // bit per direction
    uint8_t walls = 0;    // bit per direction
    uint8_t count = 0;
    uint8_t order = 0;  // 2 bits per side, in the order decided
    void decide(int direction, bool wall) {
        decided = static_cast<uint8_t>(decided | 1 << direction);
        if (wall) walls = static_cast<uint8_t>(walls | 1 << direction);
        order = static_cast<uint8_t>(order | direction << (2 * count));
        ++count;
    }
};

// kUndecided[decided][k]: the k-th direction, North first, whose bit is not in `decided`.
constexpr auto kUndecided = [] {
    std::array<std::array<uint8_t, MazeDirections::Count>, 16> table{};
    for (int decided = 0; decided < 16; ++decided) {
        int k = 0;
        for (int d = 0; d < MazeDirections::Count; ++d)
            if (!(decided & 1 << d)) table[decided][k++] = static_cast<uint8_t>(d);
    }
    return table;
}();

}  // namespace

void Maze::Generate() {
    if (size.x < 1 || size.z < 1) {
        // A cell at RandomCoordinates would lie outside the grid.
        engine::Log::error("Maze size must be at least 1 x 1, not ", size.x, " x ", size.z, ".");
        cells.clear();
        return;
    }
    cells.assign(size.x, std::vector<MazeCell*>(size.z, nullptr));

    // The walk first, on a grid of a few bytes a cell, making exactly the draws the steps
    // (DoFirstGenerationStep, DoNextGenerationStep) make, so a seed gives the same maze. The
    // objects are made afterwards, each cell followed by its four edges: a board's objects then
    // lie in memory in the order of its tree, which every later walk over it (reading, the
    // destroy) and the next board made from the freed blocks go through in order.
    const int width = size.x, height = size.z;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<PlannedCell> plan(count);
    std::vector<IntVector2> made;  // the cells in the order they are made
    made.reserve(count);
    std::vector<IntVector2> active;
    active.reserve(count);  // the stack may come to hold most of the board
    engine::Rng& rng = engine::Random::shared();  // what RandomCoordinates and the cells draw from
    const IntVector2 start = RandomCoordinates();
    active.push_back(start);
    made.push_back(start);
    auto indexOf = [height](IntVector2 c) {
        return static_cast<size_t>(c.x) * static_cast<size_t>(height) + static_cast<size_t>(c.z);
    };
    while (!active.empty()) {
        const IntVector2 current = active.back();
        PlannedCell& cell = plan[indexOf(current)];
        if (cell.count == MazeDirections::Count) {
            active.pop_back();
            continue;
        }
        // RandomUninitializedDirection on the plan: the skips-th undecided side, from a table.
        const int skips = rng.range(0, MazeDirections::Count - cell.count);
        const int direction = kUndecided[cell.decided][skips];
        const IntVector2 at =
            current + MazeDirections::ToIntVector2(static_cast<MazeDirection>(direction));
        if (!ContainsCoordinates(at)) {
            cell.decide(direction, true);
            continue;
        }
        const int opposite =
            static_cast<int>(MazeDirections::GetOpposite(static_cast<MazeDirection>(direction)));
        // Every cell but the first gets its first side as it is made, so a cell exists once it
        // has a side.
        PlannedCell& next = plan[indexOf(at)];
        const bool wall = next.count > 0 || at == start;
        cell.decide(direction, wall);
        next.decide(opposite, wall);
        if (!wall) {
            made.push_back(at);
            active.push_back(at);
        }
    }
    // The stack's memory goes back before the board's objects are made.
    std::vector<IntVector2>().swap(active);

    // Each cell with its edges, in the order the walk made the cells. An edge made before the
    // cell across it gets that cell as it is made.
    object().reserveChildren(object().childCount() + count);
    const MazeCellEdge* const kinds[2] = {passagePrefab, wallPrefab};
    for (const IntVector2 at : made) {
        const PlannedCell& p = plan[indexOf(at)];
        MazeCell* cell = CreateCell(at);
        MazeCell* around[MazeDirections::Count];
        for (int d = 0; d < MazeDirections::Count; ++d) {
            const auto direction = static_cast<MazeDirection>(d);
            const IntVector2 other = at + MazeDirections::ToIntVector2(direction);
            around[d] = ContainsCoordinates(other) ? GetCell(other) : nullptr;
            if (around[d])
                around[d]->GetEdge(MazeDirections::GetOpposite(direction))->otherCell = cell;
        }
        cell->object().reserveChildren(MazeDirections::Count);
        for (int i = 0; i < MazeDirections::Count; ++i) {
            const int d = p.order >> (2 * i) & 3;
            CreateEdge(*kinds[p.walls >> d & 1], cell, around[d], static_cast<MazeDirection>(d));
        }
    }
}

void Maze::GenerateStepByStep() {
    if (size.x < 1 || size.z < 1) {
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
    // Must come before GetCell, which indexes the grid unchecked.
    if (ContainsCoordinates(coordinates)) {
        MazeCell* neighbor = GetCell(coordinates);
        if (!neighbor) {
            neighbor = CreateCell(coordinates);
            // Gives the new cell its edge back to this one, so it starts with one side settled and
            // three to draw from.
            CreatePassage(currentCell, neighbor, direction);
            activeCells.push_back(neighbor);
        } else {
            // Both cells are already connected through other passages, so an opening here would
            // form a loop. The neighbor's side is still free, because inner edges are always set
            // on both cells together.
            CreateWall(currentCell, neighbor, direction);
        }
    } else {
        CreateWall(currentCell, nullptr, direction);
    }
}

MazeCell* Maze::CreateCell(IntVector2 coordinates) {
    // Made in place: the generator's templates carry no behaviour that depends on where a
    // copy first wakes, and a copy made at the root would only be moved here.
    engine::SceneObject* copy = object().world().instantiate(cellPrefab->object(), &object());
    // Most often the template's first component, which then needs no search.
    const auto& components = copy->components();
    MazeCell* newCell = !components.empty() && components[0]->typeIndex() == cellPrefab->typeIndex()
                            ? static_cast<MazeCell*>(components[0].get())
                            : copy->getComponent<MazeCell>();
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

void Maze::CreateEdge(const MazeCellEdge& prefab, MazeCell* cell, MazeCell* otherCell,
                      MazeDirection direction) {
    engine::SceneObject* copy = object().world().instantiate(prefab.object(), &cell->object());
    // Most often the template's first component, which then needs no search.
    const auto& components = copy->components();
    MazeCellEdge* edge = !components.empty() && components[0]->typeIndex() == prefab.typeIndex()
                             ? static_cast<MazeCellEdge*>(components[0].get())
                             : copy->getComponent<MazeCellEdge>();
    edge->Initialize(cell, otherCell, direction);
}

void Maze::CreatePassage(MazeCell* cell, MazeCell* otherCell, MazeDirection direction) {
    CreateEdge(*passagePrefab, cell, otherCell, direction);
    CreateEdge(*passagePrefab, otherCell, cell, MazeDirections::GetOpposite(direction));
}

void Maze::CreateWall(MazeCell* cell, MazeCell* otherCell, MazeDirection direction) {
    CreateEdge(*wallPrefab, cell, otherCell, direction);
    if (otherCell) CreateEdge(*wallPrefab, otherCell, cell, MazeDirections::GetOpposite(direction));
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

// Only stores the size and templates; the caller still has to run Generate, and the templates must
// exist until it has finished.
Maze* createMaze(engine::World& world, const MazeTemplates& templates, IntVector2 size) {
    Maze* maze = world.createObject("Maze")->addComponent<Maze>();
    maze->size = size;
    maze->cellPrefab = templates.cell;
    maze->passagePrefab = templates.passage;
    maze->wallPrefab = templates.wall;
    return maze;
}

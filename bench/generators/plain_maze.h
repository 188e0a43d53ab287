// The yardstick for the maze generator: a plain depth-first maze (a "recursive backtracker" run
// with an explicit stack) over a flat grid of cells that each hold four wall flags and a visited
// flag. No scene objects, no names, no transforms: only the walk itself, which is what any
// maze program has to do at least.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace plain_maze {

enum Wall : uint8_t { North = 1, East = 2, South = 4, West = 8 };

struct Cell {
    uint8_t walls = North | East | South | West;
    bool visited = false;
};

struct Grid {
    int width = 0, height = 0;
    std::vector<Cell> cells;  // row by row
    size_t bytes = 0;         // the grid and the largest the stack grew to
    Cell& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
};

// Starts at a random cell; from the cell on top of the stack, knocks down the wall to a random
// unvisited neighbour and goes on from there, or steps back when there is none.
inline Grid generate(int width, int height, uint32_t seed) {
    Grid g;
    g.width = width;
    g.height = height;
    g.cells.assign(static_cast<size_t>(width) * height, Cell{});
    std::mt19937 rng(seed);
    struct Pos {
        int x, y;
    };
    std::vector<Pos> stack;
    Pos start{static_cast<int>(rng() % width), static_cast<int>(rng() % height)};
    g.at(start.x, start.y).visited = true;
    stack.push_back(start);
    while (!stack.empty()) {
        const Pos p = stack.back();
        struct Step {
            int x, y;
            uint8_t wall, back;
        } options[4];
        int n = 0;
        if (p.y + 1 < height && !g.at(p.x, p.y + 1).visited)
            options[n++] = {p.x, p.y + 1, North, South};
        if (p.x + 1 < width && !g.at(p.x + 1, p.y).visited)
            options[n++] = {p.x + 1, p.y, East, West};
        if (p.y > 0 && !g.at(p.x, p.y - 1).visited) options[n++] = {p.x, p.y - 1, South, North};
        if (p.x > 0 && !g.at(p.x - 1, p.y).visited) options[n++] = {p.x - 1, p.y, West, East};
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const Step s = options[rng() % n];
        g.at(p.x, p.y).walls &= static_cast<uint8_t>(~s.wall);
        Cell& next = g.at(s.x, s.y);
        next.walls &= static_cast<uint8_t>(~s.back);
        next.visited = true;
        stack.push_back({s.x, s.y});
    }
    g.bytes = g.cells.capacity() * sizeof(Cell) + stack.capacity() * sizeof(Pos);
    return g;
}

}  // namespace plain_maze

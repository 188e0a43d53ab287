// Cost of one physics step: a maze-like board of 400 static walls and one dragged dynamic ball.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

// A board of 10 x 10 cells of 57 pixels, each with its four walls as children (the walls of
// neighbouring cells overlap, as in the maze), and a ball whose target circles the board so
// it keeps moving and touching walls.
struct Board {
    SceneRunner runner;
    PhysicsSystem* ps = nullptr;
    TargetJoint* joint = nullptr;
    PhysicsBody* body = nullptr;
    int step = 0;

    Board() {
        SceneRegistry::add("BenchPhysics", [](World&) {});
        runner.load("BenchPhysics");
        World& w = runner.world();
        ps = &PhysicsSystem::of(w);
        ps->setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
        ps->setGravity({0, 0});
        const float s = 57;
        SceneObject* board = w.createObject("Board");
        board->transform().localPosition = {640, 360, 0};
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                SceneObject* cell = w.createObject("Cell", board);
                cell->transform().localPosition = {(c - 4.5f) * s, (r - 4.5f) * s, 0};
                const struct {
                    Vec2 at, size;
                } walls[4] = {{{0, s / 2}, {s + 10, 5}},
                              {{0, -s / 2}, {s + 10, 5}},
                              {{s / 2, 0}, {5, s + 10}},
                              {{-s / 2, 0}, {5, s + 10}}};
                for (const auto& wall : walls) {
                    SceneObject* o = w.createObject("Wall", cell);
                    o->transform().localPosition = Vec3(wall.at);
                    auto* col = o->addComponent<BoxCollider>(wall.size);
                    // Open walls are triggers, as in a carved maze: every other one.
                    col->isTrigger = ((r + c) % 2) == 0;
                }
            }
        SceneObject* ball = w.createObject("Ball");
        ball->transform().localPosition = {640 - 4.5f * s, 360 - 4.5f * s, 0};
        body = ball->addComponent<PhysicsBody>();
        body->setLinearDrag(1);
        ball->addComponent<CircleCollider>(22.0f);
        joint = ball->addComponent<TargetJoint>();
        runner.frame();
    }

    void stepOnce() {
        const float a = static_cast<float>(step++) * 0.02f;
        joint->setTarget({640 + 200 * std::cos(a), 360 + 200 * std::sin(a)});
        ps->fixedStep(runner.world(), World::kFixedStep);
    }
};

void BM_PhysicsStep400Walls(benchmark::State& state) {
    Board b;
    for (int i = 0; i < 50; ++i) b.stepOnce();
    for (auto _ : state) b.stepOnce();
    state.counters["colliders"] = static_cast<double>(b.ps->colliderCount());
    state.counters["awake"] = b.body->isAwake() ? 1 : 0;
}
BENCHMARK(BM_PhysicsStep400Walls)->Unit(benchmark::kMicrosecond);

// The same board with the ball at rest: what the scene synchronisation costs alone.
void BM_PhysicsStep400WallsBallAsleep(benchmark::State& state) {
    Board b;
    b.joint->setTarget(b.body->position());
    for (int i = 0; i < 200; ++i) b.ps->fixedStep(b.runner.world(), World::kFixedStep);
    for (auto _ : state) b.ps->fixedStep(b.runner.world(), World::kFixedStep);
    state.counters["awake"] = b.body->isAwake() ? 1 : 0;
}
BENCHMARK(BM_PhysicsStep400WallsBallAsleep)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

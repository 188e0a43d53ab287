// Cost of one frame of the core loop with many objects, updates and live routines.
#include <benchmark/benchmark.h>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void update() override {
        // Scaled by the frame time, so the speed is 90 degrees a second at any frame rate.
        angle += 90.0f * Time::deltaTime();
        transform().localEulerAngles.z = angle;
    }
};

class Pulse : public Component {
public:
    int beats = 0;
    void start() override { startRoutine("pulse", pulse()); }
    Routine pulse() {
        for (;;) {
            // The wait cycles through seven lengths, 0.050 to 0.056 s; with beats at 10 it is
            // 0.053 s. The loop has no exit, so the routine does not finish by itself.
            co_await wait(0.05 + 0.001 * (beats % 7));
            ++beats;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    SceneRegistry::add("BenchFrame", [objects](World& w) {
        SceneObject* root = w.createObject("Root");
        for (int i = 0; i < objects; ++i) {
            // Every tenth object hangs under Root, the others get no parent: of 2000, 200 are
            // children and 1800 are not.
            SceneObject* o = w.createObject("Obj", (i % 10 == 0) ? root : nullptr);
            o->addComponent<Spinner>();
            o->addComponent<Pulse>();
        }
    });
    SceneRunner runner;
    runner.load("BenchFrame");
    // Takes the first frame, with the components' start calls, out of the timing.
    runner.frame();
    for (auto _ : state) runner.frame();
    state.counters["routines"] = static_cast<double>(runner.world().liveRoutineCount());
}
BENCHMARK(BM_Frame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// A small scene that exercises the engine core headlessly: timed routines, messages, settings.
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

// Counts half-second beats. Once started, its routine loops without end: it waits, sends "Tick" to
// its own object, where the handler registered in the constructor raises the counter, and logs the
// count with the time.
class DemoTicker : public Component {
  public:
    int ticks = 0;
    DemoTicker() { onMessage("Tick", &DemoTicker::tick); }

    void start() override {
        // The missing setting reads as 0, so the first run is number 1.
        const int runs = world().settings().getInt("DEMO_RUNS", 0) + 1;
        world().settings().setInt("DEMO_RUNS", runs);
        Log::info("Demo scene started (run ", runs, ")");
        startRoutine("beat", beat());
    }
    std::string describe() const override { return "ticks=" + std::to_string(ticks); }

  private:
    void tick() { ++ticks; }
    Routine beat() {
        for (;;) {
            co_await wait(0.5);
            world().sendMessage(&object(), "Tick");
            Log::info("tick ", ticks, " at ", Time::time(), " s");
        }
    }
};

}  // namespace

void buildDemoScene(World& world) {
    SceneObject* root = world.createObject("Demo");
    root->addComponent<DemoTicker>();
}

// Per-frame cost of the UI on a word-search-sized board: layout, drawing and hit testing.
#include <benchmark/benchmark.h>

#include "engine/render/display.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"

using namespace engine;

namespace {

// Counts what would be drawn; the cost measured is the engine's, not a GPU's.
class NullRenderer final : public Renderer {
  public:
    // Running totals over every frame drawn since construction; nothing resets them between
    // frames.
    long long triangles = 0, lines = 0;
    Vec2 outputSize() const override { return {1280, 720}; }
    void beginFrame(Color) override {}
    void endFrame() override {}
    void drawTriangles(const Texture*, std::span<const Vertex>, std::span<const int> i) override {
        // The span holds indices, three to a triangle, so a quad drawn with 6 indices counts as 2.
        triangles += static_cast<long long>(i.size() / 3);
    }
    void drawTextLine(std::string_view, std::string_view, int, Color,
                      const std::array<Vec2, 4>&) override {
        ++lines;
    }
    TextMeasurer& textMeasurer() override { return m; }
    ApproximateTextMeasurer m;
};

// An n x n grid of letter cells (image + label), a few panels and 200 world sprites.
void buildBoard(World& w, int n) {
    // Built once and shared by all the sprites and every later call. It is static because each
    // sprite is given its address, which must stay valid after this function returns.
    static Texture sprite = [] {
        Texture t;
        t.name = "sprite";
        t.image = Image(64, 64);
        t.id = 0xbe7c0001;
        return t;
    }();
    w.createObject("Camera")->addComponent<Camera>();
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = w.createObject("Sprite");
        // Spreads the sprites over 20 columns and 10 rows at 7 depths: sprite 47 lands at x = 7 -
        // 10 = -3, y = 2 - 5 = -3, z = 5.
        o->transform().localPosition = {static_cast<float>(i % 20) - 10,
                                        static_cast<float>(i / 20) - 5, static_cast<float>(i % 7)};
        o->addComponent<SpriteRenderer>()->sprite = &sprite;
    }
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* grid = createUiObject(w, "Grid", canvas);
    grid->rect()->sizeDelta = {600, 600};
    auto* g = grid->addComponent<GridLayout>();
    // The n columns exactly fill the 600 units of the grid: 75 a cell for n = 8, 40 for n = 15. n
    // must not be 0.
    g->cellSize = {600.0f / n, 600.0f / n};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = n;
    grid->addComponent<TransparencyGroup>();
    for (int i = 0; i < n * n; ++i) {
        SceneObject* cell = createUiObject(w, "Cell", grid);
        cell->addComponent<ImageWidget>();
        SceneObject* t = createUiObject(w, "Text", cell);
        auto* label = t->addComponent<TextLabel>();
        // Letters repeat after Z, so cell 26 shows A again.
        label->text = std::string(1, static_cast<char>('A' + i % 26));
        label->sizeToWidth = label->sizeToHeight = true;
    }
}

// Building the board and running its first frame happen before the timed loop, so only later
// frames are measured.
void BM_UiFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // n is captured by value, so the builder does not depend on this function's local variable.
    SceneRegistry::add("BenchUi", [n](World& w) { buildBoard(w, n); });
    SceneRunner runner;
    runner.load("BenchUi");
    runner.frame();
    NullRenderer r;
    // Attached after the first frame, so the triangle total covers the timed frames only and can
    // be divided by the iteration count.
    runner.world().system<Display>()->setRenderer(&r);
    for (auto _ : state) runner.frame();  // input, layout pass and drawing
    state.counters["triangles/frame"] =
        benchmark::Counter(static_cast<double>(r.triangles), benchmark::Counter::kAvgIterations);
    // r is declared after runner and so destroyed before it; detaching it leaves the display no
    // pointer to a dead renderer while the runner is torn down.
    runner.world().system<Display>()->setRenderer(nullptr);
}
BENCHMARK(BM_UiFrame)->Arg(8)->Arg(15)->Unit(benchmark::kMicrosecond);

// No frame runs inside the loop, so the same point is looked up on an unchanged 15 x 15 board and
// the time is that of the hit test alone.
void BM_UiPress(benchmark::State& state) {
    SceneRegistry::add("BenchPress", [](World& w) { buildBoard(w, 15); });
    SceneRunner runner;
    runner.load("BenchPress");
    runner.frame();
    for (auto _ : state) {
        // Keeps the compiler from dropping a lookup whose result is not used.
        benchmark::DoNotOptimize(runner.ui().pressTargetAt(runner.world(), {700, 400}));
    }
}
BENCHMARK(BM_UiPress)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

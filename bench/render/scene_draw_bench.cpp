// One frame of each scene drawn into a software surface of the screen's size by SDL's software
// renderer (the headless screenshot path), two seconds into the scene, when its opening has
// settled. Each iteration runs one frame and draws it; no PNG is written. A 60 Hz frame has
// 16.7 ms. BM_DrawnInSoftware is the frame as drawn, from the renderer's copy of what did not
// change since the last frame; BM_RedrawnInSoftware draws every frame whole (two renderers in
// turn, so neither holds the copy the other frame needs), the cost when everything moves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/offscreen.h"
#include "engine/testing/scene_runner.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_images.h"
#include "shell/shell_scenes.h"

using namespace engine;

namespace {

void drawScene(benchmark::State& state, const std::string& scene, int width, int height,
               bool whole) {
    Log::setQuiet(true);
    platform::sdl::installImageCodec();
    platform::sdl::installOffscreenRendering();
    SceneRunner::Options o;
    o.difficulty = 3;
    o.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    SceneRunner runner(o);
    AudioSystem::installRecorder(runner.world());
    auto target = makeOffscreenRenderer(width, height);
    auto second = makeOffscreenRenderer(width, height);
    if (!runner.load(scene) || !target || !second) {
        state.SkipWithError("the scene did not start");
        return;
    }
    Display& display = *runner.world().system<Display>();
    display.setTextMeasurer(&target->textMeasurer());
    runner.frames(120);
    display.drawWith(runner.world(), *target);  // first uploads and rasters
    display.drawWith(runner.world(), *second);
    bool turn = false;
    for (auto _ : state) {
        runner.frame();
        turn = whole && !turn;
        display.drawWith(runner.world(), turn ? *second : *target);
    }
}

void registerAll() {
    const char* const scenes[] = {
        "MainMenu",     "ParentalScreen", "Game1_Guess",  "Game2_WordSearch", "Game3_Concentration",
        "Game4_Sudoku", "Game5_Memory",   "Game6_Find",   "Game7_Shapes",     "Game8_Puzzle",
        "Game9_Maze",   "Game10_Memory2", "Game11_Mines", "Game12_Cup"};
    const int screens[][2] = {{1280, 720}, {2400, 1080}};
    for (const auto& s : screens)
        for (const bool whole : {false, true})
            for (const char* scene : scenes) {
                const int w = s[0], h = s[1];
                const std::string name =
                    std::string(whole ? "BM_RedrawnInSoftware/" : "BM_DrawnInSoftware/") + scene +
                    "/d3/" + std::to_string(w) + "x" + std::to_string(h);
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                    drawScene(st, scene, w, h, whole);
                })->Unit(benchmark::kMillisecond);
            }
}

}  // namespace

int main(int argc, char** argv) {
    registerShellScenes();
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

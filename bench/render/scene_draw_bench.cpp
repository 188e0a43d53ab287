// One frame of each scene drawn into a software surface of the screen's size by SDL's software
// renderer (the headless screenshot path), two seconds into the scene, when its opening has
// settled. Each iteration runs one frame and draws it; no PNG is written. A 60 Hz frame has
// 16.7 ms. BM_DrawnInSoftware is the frame as drawn, from the renderer's copy of what did not
// change since the last frame; BM_RedrawnInSoftware draws every frame whole (two renderers in
// turn, so neither holds the copy the other frame needs), the cost when everything moves;
// BM_DraggedInSoftware is the frame as drawn while a finger, down in the middle of the screen,
// circles there, whatever the scene makes of a held touch that moves.
#include <benchmark/benchmark.h>

#include <cmath>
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

enum class Frames { AtRest, Whole, Dragged };

void drawScene(benchmark::State& state, const std::string& scene, int width, int height,
               Frames frames) {
    const bool whole = frames == Frames::Whole;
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
    const Vec2 middle{width / 2.0f, height / 2.0f};
    const float radius = height / 8.0f;
    if (frames == Frames::Dragged) runner.touchBegin(middle, 1);
    int step = 0;
    for (auto _ : state) {
        if (frames == Frames::Dragged) {
            const float a = 0.2f * static_cast<float>(step++);
            runner.touchMove(middle + Vec2{radius * std::cos(a), radius * std::sin(a)}, 1);
        } else {
            runner.frame();
        }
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
        for (const Frames frames : {Frames::AtRest, Frames::Whole, Frames::Dragged})
            for (const char* scene : scenes) {
                const int w = s[0], h = s[1];
                const char* kind = frames == Frames::AtRest  ? "BM_DrawnInSoftware/"
                                   : frames == Frames::Whole ? "BM_RedrawnInSoftware/"
                                                             : "BM_DraggedInSoftware/";
                const std::string name = std::string(kind) + scene + "/d3/" + std::to_string(w) +
                                         "x" + std::to_string(h);
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                    drawScene(st, scene, w, h, frames);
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

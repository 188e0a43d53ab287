// Entry point: parses the command line and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/scene_table.h"
#include "engine/core/log.h"
#include "engine/testing/scene_runner.h"

int main(int argc, char** argv) {
    std::string scene = "Demo";
    int frames = 180;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mindora: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") {
        } else if (a == "--scene") {
            scene = next();
        } else if (a == "--frames") {
            frames = std::atoi(next());
        } else if (a == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(next(), nullptr, 10));
        } else {
            std::fprintf(stderr, "mindora: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    registerAllScenes();
    engine::SceneRunner::Options opts;
    opts.seed = seed;
    opts.quiet = false;
    engine::SceneRunner runner(opts);
    if (!runner.load(scene)) return 1;
    runner.frames(frames);
    return 0;
}

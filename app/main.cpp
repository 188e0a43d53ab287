// Entry point: parses the command line, registers the scenes and runs headless or in a window.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "app/options.h"
#ifdef __EMSCRIPTEN__
#include "app/browser_loop.h"
#endif
#include "app/run_modes.h"
#include "app/scene_table.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_images.h"
#include "platform/sdl/sdl_paths.h"

namespace {

// Finds the read-only data (beside the program when installed, else the build tree's) before
// any picture, sound or word file is loaded; what is missing is told once, here.
void useDataFolders() {
    const engine::DataFolderChoice choice =
        engine::chooseDataFolders(platform::sdl::programFolder());
    engine::AssetPaths::setDefaults(choice.paths);
    engine::TextureLibrary::global().setPaths(choice.paths);
    engine::SoundBank::global().setVoiceFolder(choice.paths.generated / "voice");
    const std::string line = engine::missingDataLine(choice, engine::missingData(choice.paths));
    if (!line.empty()) {
        engine::Log::warning(line);
        engine::TextureLibrary::global().missingFoldersReported();
    }
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "mindora: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    registerAllScenes();
    if (options.listScenes) {
        for (const std::string& name : engine::SceneRegistry::names())
            std::printf("%s%s\n", name.c_str(), isToolScene(name) ? " (tool)" : "");
        return 0;
    }
    // The labels' font is found and read while the first scene is built.
    platform::sdl::lookUpFontAhead("Andika");
    useDataFolders();
    platform::sdl::installImageCodec();
    // Rasterised art is kept between runs, so a start draws what it drew last time at once.
    engine::TextureLibrary::global().setDiskCache(engine::ImageCache(engine::ImageCache::userFolder()));
    // A scene's art is rasterised on a few threads while the scene is built; a draw that comes
    // before its piece was begun makes it itself.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    engine::TextureLibrary::global().setDeferredArt(true, std::clamp(cores - 1, 0, 4));
    platform::sdl::installOffscreenRendering();
#ifdef __EMSCRIPTEN__
    if (!options.headless) return runBrowser(options);
#endif
    return options.headless ? runHeadless(options) : runWindow(options);
}

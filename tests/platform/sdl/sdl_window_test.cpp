// The desktop window's identity (its icon and the app id the desktop matches it by) and where a
// program built here finds its data.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_paths.h"

using namespace engine;

TEST(SdlWindow, TakesTheGamesIconAndNamesItselfByTheAppId) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::unsetenv("SDL_VIDEO_X11_WMCLASS");
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "set.by.the.user", 1);
    {
        // The two class variables start out differently: the X11 one is unset, so opening the
        // window must fill it with the app id, while the Wayland one already holds a user's value,
        // which must survive.
        auto window = platform::sdl::Window::open(320, 200, "Mindora", "com.vantoli.mindora");
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "com.vantoli.mindora");
        EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "set.by.the.user");

        EXPECT_TRUE(window->setIcon(AssetPaths::builtIn().source / "icon" /
                                    "com.vantoli.mindora.svg"));
        Log::setQuiet(true);
        // Cleared so that the one captured line expected below comes from the failing icon, not
        // from opening the window or loading the first icon.
        Log::clearCaptured();
        EXPECT_FALSE(window->setIcon("/nonexistent/mindora/icon.svg"));
        Log::setQuiet(false);
        ASSERT_EQ(Log::captured().size(), 1u);
        EXPECT_NE(Log::captured()[0].text.find("/nonexistent/mindora/icon.svg"),
                  std::string::npos);
    }
    ::unsetenv("SDL_VIDEO_X11_WMCLASS");
    ::unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    // The inner block has ended by now, so a window owned by its local handle is gone before video
    // shuts down.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlPaths, AProgramInItsBuildFolderUsesTheBuildTree) {
    const std::filesystem::path folder = platform::sdl::programFolder();
    ASSERT_FALSE(folder.empty());
    // The lookup answers null for each name, so the choice rests on the program's folder alone.
    const DataFolderChoice c = chooseDataFolders(folder, [](const char*) { return nullptr; });
    EXPECT_EQ(c.origin, "build tree");
    EXPECT_EQ(c.paths.source, AssetPaths::builtIn().source);
    EXPECT_TRUE(missingData(c.paths).empty()) << missingDataLine(c, missingData(c.paths));
}

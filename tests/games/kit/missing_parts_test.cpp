// A game scene built without its board or its templates (a scene edited by hand, a part
// renamed): the game says what is missing in one error line and does not deal or lay out, and
// the scene still runs and leaves by its home button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/testing/scene_runner.h"
#include "games/cards/game10_memory2.h"
#include "games/cards/game11_mines.h"
#include "games/cards/game5_memory.h"
#include "games/cards/game7_shapes.h"
#include "games/cards/game8_puzzle.h"
#include "games/hidden_objects/hog_game_controller.h"
#include "games/maze/game9_maze.h"
#include "shell/shell_scenes.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

// Runs game scenes with one needed part taken away, each at two difficulties. A table pairs a
// scene with a callback that removes the part and with the exact error text expected; the test
// hands the callback to the run as beforeFirstFrame, lets the game play, counts the matching error
// lines and goes home. The template here builds the usual callback from a pointer to member: it
// sets that SceneObject pointer of the scene's controller to null and leaves the object it pointed
// to alone.
template <class Game>
std::function<void(SceneRunner&)> without(const char* scene, SceneObject* Game::*part) {
    // Both captures are copies, because the returned function is called long after this one has
    // returned.
    return [scene, part](SceneRunner& r) {
        Game* game = r.component<Game>(scene);
        // A failed ASSERT leaves only this callback, not the test that runs it, so the null game
        // is never dereferenced.
        ASSERT_NE(game, nullptr);
        game->*part = nullptr;
    };
}

TEST(MissingParts, AGameWithoutItsBoardOrTemplateLogsItAndStillLeaves) {
    registerShellScenes();
    struct Case {
        const char* scene;
        std::function<void(SceneRunner&)> remove;
        // Compared with the whole logged text, so rewording a game's message means changing its
        // rows here too.
        const char* error;
    };
    const Case cases[] = {
        {"Game5_Memory", without("Game5_Memory", &Game5_Memory::board),
         "Game5_Memory: the scene has no board or card template"},
        {"Game5_Memory", without("Game5_Memory", &Game5_Memory::prefabCarta),
         "Game5_Memory: the scene has no board or card template"},
        {"Game7_Shapes", without("Game7_Shapes", &Game7_Shapes::board),
         "Game7_Shapes: the scene has no board or card template"},
        {"Game7_Shapes", without("Game7_Shapes", &Game7_Shapes::prefabCarta),
         "Game7_Shapes: the scene has no board or card template"},
        {"Game8_Puzzle", without("Game8_Puzzle", &Game8_Puzzle::splitZone),
         "Game8_Puzzle: the scene has no board or tray"},
        {"Game9_Maze", without("Game9_Maze", &Game9_Maze::board),
         "Game9_Maze: the scene is missing its board, templates or markers"},
        {"Game9_Maze",
         [](SceneRunner& r) {
             auto* game = r.component<Game9_Maze>("Game9_Maze");
             ASSERT_NE(game, nullptr);
             game->mazePrefab = nullptr;
         },
         "Game9_Maze: the scene is missing its board, templates or markers"},
        {"Game6_Find",
         [](SceneRunner& r) {
             auto* game = r.component<HiddenObjectGame::HOGGameController>("Game6_Find");
             ASSERT_NE(game, nullptr);
             // The erase below starts at begin() + 1, which is not valid on an empty list. With
             // five templates it would remove four and keep the first.
             ASSERT_FALSE(game->objectList.empty());
             // One picture and nothing to hide it among.
             game->objectList.erase(game->objectList.begin() + 1, game->objectList.end());
         },
         "HOGGameController: the object list needs at least two templates"},
        {"Game10_Memory2", without("Game10_Memory2", &Game10_Memory2::board),
         "Game10_Memory2: the scene has no board or card template"},
        {"Game10_Memory2", without("Game10_Memory2", &Game10_Memory2::prefabCarta),
         "Game10_Memory2: the scene has no board or card template"},
        {"Game11_Mines", without("Game11_Mines", &Game11_Mines::board),
         "Game11_Mines: the scene has no board or cell template"},
        {"Game11_Mines", without("Game11_Mines", &Game11_Mines::prefabField),
         "Game11_Mines: the scene has no board or cell template"},
    };
    for (const Case& k : cases) {
        for (int difficulty : {1, 3}) {
            SCOPED_TRACE(testing::Message() << k.error << ", difficulty " << difficulty);
            game_test::GameRun run;
            game_test::Start start{k.scene, difficulty};
            // Set before start, so that the part is already gone when the game's first frame runs;
            // removed later, the game could have dealt with it still there.
            start.beforeFirstFrame = k.remove;
            ASSERT_TRUE(run.start(start));
            run.runFor(6);  // the deal, the instructions and the first round's timers
            int lines = 0;
            // Each comparison adds 0 or 1, and exactly one match is wanted: 0 means the game kept
            // silent, 2 or more that it repeated itself, say on every frame. This also relies on
            // captured() holding no lines of an earlier run, or difficulty 3 would count the line
            // of difficulty 1 as well.
            for (const LogLine& l : Log::captured())
                lines += l.level == LogLevel::Error && l.text == k.error;
            EXPECT_EQ(lines, 1);
            EXPECT_FALSE(run.find("Overlays/WinLayer")->activeSelf()) << "nothing was won";
            ASSERT_TRUE(run.tap("Canvas/Home"));
            // The tap only asks to leave; a frame is run before the active scene's name is read,
            // to give the change of scene time to happen.
            run.runner().frame();
            EXPECT_EQ(run.world().activeSceneName(), "MainMenu");
        }
    }
}

}  // namespace

// The catalogue and the game registry agree both ways; every registered game builds on the
// kit's frame, and a menu tile without a game is shown as not yet available.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "shell/catalogue.h"
#include "shell/game_kit.h"
#include "shell/shell_scenes.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

// Takes game_kit::definitions() as the list of registered games, so a newly registered game is
// covered with no change here. The first test gathers the registered numbers in a set while it
// matches each definition to its catalogue entry, then uses that set to predict what each main
// menu tile carries. The other two tests start every game scene in a GameRun of its own, one to
// look for the shared objects and the controller, the other to read the label texts after half a
// second of play.
TEST(GameRegistry, EveryDefinitionIsACatalogueGameAndEveryCatalogueGameIsRegisteredOrFaded) {
    std::set<int> numbers;
    for (const game_kit::GameDefinition* d : game_kit::definitions()) {
        SCOPED_TRACE(std::string(d->sceneName));
        const CatalogueEntry* entry = findGame(d->number);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->sceneName, d->sceneName);
        EXPECT_NE(d->build, nullptr);
        EXPECT_TRUE(SceneRegistry::has(std::string(d->sceneName)));
        EXPECT_TRUE(numbers.insert(d->number).second) << "two definitions of one game";
    }
    // With no definitions at all the loop above would pass without checking anything, so an empty
    // registry has to fail here.
    EXPECT_GE(numbers.size(), 1u);

    registerShellScenes();
    game_test::GameRun menu;
    ASSERT_TRUE(menu.start({"MainMenu"}));
    for (const CatalogueEntry& game : kGameCatalogue) {
        SCOPED_TRACE(std::string(game.sceneName));
        const std::string tile = "Canvas/Games/Game" + std::to_string(game.number);
        const bool registered = numbers.count(game.number) != 0;
        EXPECT_EQ(game_kit::isRegistered(game.number), registered);
        // The two checks exclude each other: a registered game's tile has a Button and no
        // TransparencyGroup, any other tile has the group and no Button.
        EXPECT_EQ(menu.component<Button>(tile) != nullptr, registered);
        EXPECT_EQ(menu.component<TransparencyGroup>(tile) != nullptr, !registered);
    }
}

TEST(GameRegistry, EveryRegisteredGameGetsTheFrameAndItsController) {
    for (const game_kit::GameDefinition* d : game_kit::definitions()) {
        for (int difficulty : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << d->sceneName << " difficulty " << difficulty);
            game_test::GameRun run;
            ASSERT_TRUE(run.start({std::string(d->sceneName), difficulty}));
            for (const char* path : {"Canvas", "Canvas/Fondo", "Canvas/PlayArea", "Canvas/Home",
                                     "Overlays/WinLayer"})
                EXPECT_NE(run.find(path), nullptr) << path;
            // Compared both ways, so a lose layer in a game whose definition has loseOverlay false
            // fails just as a missing one does.
            EXPECT_EQ(run.find("Overlays/LoseLayer") != nullptr, d->loseOverlay);
            // The controller's object carries the scene's own name, which is how it is found here.
            SceneObject* controller = run.find(d->sceneName);
            ASSERT_NE(controller, nullptr);
            EXPECT_GE(controller->components().size(), 2u);  // its sound and the game
            EXPECT_FALSE(run.find("Overlays/WinLayer")->activeSelf());
        }
    }
}

// Spanish opens a question or an exclamation with ¿ or ¡: every one is closed later in the same
// text, in every game's texts and the shell's.
TEST(GameTexts, SpanishOpeningMarksAreClosed) {
    registerShellScenes();
    std::vector<std::string> scenes{"MainMenu", "ParentalScreen"};
    for (const game_kit::GameDefinition* d : game_kit::definitions())
        scenes.emplace_back(d->sceneName);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({scene, 1, 1, {1280, 720}, 2}));
        run.runFor(0.5);
        for (TextLabel* l : run.world().findObjectsOfType<TextLabel>(true)) {
            const std::string& t = l->text;
            for (const auto& [open, close] : {std::pair{"¡", "!"}, std::pair{"¿", "?"}}) {
                const size_t at = t.find(open);
                if (at == std::string::npos) continue;
                // The search starts at the opening mark, so an earlier closing mark does not
                // count: in "Ya! ¡Eh" the "!" stands before the "¡" and the text fails.
                EXPECT_NE(t.find(close, at), std::string::npos)
                    << l->object().path() << ": \"" << t << "\"";
            }
        }
    }
}

}  // namespace

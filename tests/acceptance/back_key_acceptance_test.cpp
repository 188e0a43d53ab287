// The back key from the command line: Escape in a game, on the menu and in the parent area,
// played by the game binary from a script, with the scene after each press in the dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool active(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return o["activeInHierarchy"].get<bool>();
    ADD_FAILURE() << "no object " << path;
    return false;
}

int taps(const json& dump, const std::string& source) {
    int n = 0;
    for (const json& s : dump["sounds"]) n += s["clip"] == "tap" && s["source"] == source;
    return n;
}

}  // namespace

TEST(BackKeyAcceptance, EscapeLeavesAGameAndTheParentAreaClosesDialogsAndLeavesTheMenuBe) {
    const fs::path dir = fs::temp_directory_path() / ("mindora-back-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = "cd '" + dir.string() +
                            "' && '" MINDORA_BINARY
                            "' --headless --scene Game5_Memory --difficulty 1 --seed 3 "
                            "--data-dir data --script '" BACK_KEY_SCRIPT "' 2>&1";
    const test_support::CommandRun run = test_support::runCommand(cmd);
    ASSERT_EQ(run.code, 0) << run.output;
    auto read = [&](const char* name) {
        json j = test_support::readJson(dir / name);
        EXPECT_FALSE(j.is_discarded()) << name;
        return j;
    };

    // In a game, the key does what the home button does, tap included.
    const json game = read("game-escape.json");
    EXPECT_EQ(game["scene"], "MainMenu");
    EXPECT_EQ(taps(game, "Canvas/Home"), 1);
    EXPECT_TRUE(active(game, "Canvas/DifficultyScreen")) << "a first run asks for a difficulty";

    // On the menu: the first press closes the difficulty screen by its OK, the second does
    // nothing.
    const json menu = read("menu-escape.json");
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_FALSE(active(menu, "Canvas/DifficultyScreen"));
    EXPECT_EQ(taps(menu, "Canvas/DifficultyScreen/Panel/OK"), 1);

    // In the parent area: the consent dialog answers no, then the area returns to the menu.
    const json dialog = read("parent-dialog-escape.json");
    EXPECT_EQ(dialog["scene"], "ParentalScreen");
    EXPECT_FALSE(active(dialog, "Canvas/GDPRLayer"));
    EXPECT_EQ(dialog["settings"]["GDPR_ACCEPTED"], 0);
    const json parent = read("parent-escape.json");
    EXPECT_EQ(parent["scene"], "MainMenu");
    EXPECT_EQ(taps(parent, "Canvas/Back"), 1);
    fs::remove_all(dir);
}

// Every game the app registers answers the back key as its home button does, even with a
// press under way, and nothing logs an error on the way.
TEST(BackKeyAcceptance, EveryGameGoesHomeOnEscape) {
    const fs::path dir =
        fs::temp_directory_path() / ("mindora-back-all-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const test_support::CommandRun list =
        test_support::runCommand("'" MINDORA_BINARY "' --list-scenes 2>&1");
    ASSERT_EQ(list.code, 0) << list.output;
    {
        std::ofstream script(dir / "escape.script");
        script << "0.5 press 640 360\n0.55 key escape\n0.6 release 640 360\n1 dump end.json\n";
    }
    std::istringstream names(list.output);
    int games = 0;
    for (std::string scene; std::getline(names, scene);) {
        if (scene.rfind("Game", 0) != 0) continue;
        SCOPED_TRACE(scene);
        ++games;
        fs::remove_all(dir / "data");
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY "' --headless --scene " + scene +
                                " --data-dir data --script escape.script 2>&1";
        const test_support::CommandRun run = test_support::runCommand(cmd);
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        const json end = test_support::readJson(dir / "end.json");
        EXPECT_EQ(end["scene"], "MainMenu");
    }
    EXPECT_GE(games, 1);
    fs::remove_all(dir);
}

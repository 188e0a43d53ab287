// Guess the picture from the command line: the game binary plays a whole easy game from a script
// with a fixed seed (a wrong pick, four right ones, the win overlay, a new game), checked by dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_support::object;
using test_support::sounds;

// Runs the binary once on a scripted easy game with seed 11 and checks the dumps it writes at
// chosen moments, from the deal to the game after the win. The suite setup does the playing; the
// tests only read files, so they don't depend on each other's order. The script's picks fit only
// the pictures this seed deals, which is why the first test compares the answers of the first and
// fourth rounds. Meter and star readings go through the small helpers here, which look objects up
// by their path in the scene.
double fill(const json& dump, const std::string& path) {
    return object(dump, path)["fillAmount"].get<double>();
}

double brain(const json& dump) {
    return fill(dump, "Canvas/PlayArea/BrainMeter/Fill");
}

int starsLit(const json& dump) {
    int n = 0;
    for (int i = 0; i < 10; ++i)
        n += object(dump, "Canvas/PlayArea/Rewards/Slot" + std::to_string(i) + "/Star")["active"]
                 .get<bool>();
    return n;
}

class Game1GuessAcceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game1-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The shell changes into dir first, so end.json, named without a path, is written there,
        // where dump() looks for it. Standard error is merged into the output that a failed run
        // prints.
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game1_Guess --difficulty 1 --seed 11"
                                " --script '" GAME1_SCRIPT "' --dump end.json 2>&1";
        const test_support::CommandRun run = test_support::runCommand(cmd);
        output = run.output;
        code = run.code;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    // Holds -1 until the command has run, so the check for 0 can't pass on a setup that never got
    // that far.
    static inline int code = -1;
};

TEST_F(Game1GuessAcceptance, TheRunSucceedsOnThePicturesTheScriptWasWrittenFor) {
    ASSERT_EQ(code, 0) << output;
    const json first = dump("deal.json");
    const json& deal = object(first, "Game1_Guess");
    EXPECT_EQ(deal["answer"], "fox")
        << "the pictures of seed 11 changed (pool or shuffles): rewrite the script's picks";
    // The separator is part of the comparison, so a longer name that merely begins with fox would
    // not match.
    EXPECT_EQ(deal["options"].get<std::string>().substr(0, 4), "fox|");
    EXPECT_EQ(deal["_STOP_GAME"], false);
    EXPECT_EQ(object(dump("round4.json"), "Game1_Guess")["answer"], "tractor");
}

TEST_F(Game1GuessAcceptance, AWrongPickCostsTenSecondsAndTheRightOneConvertsWhatIsLeft) {
    const json wrong = dump("wrong.json");
    EXPECT_EQ(sounds(wrong, "wrong"), 1);
    // A round of 25 seconds, less 1.2 played and the 10 second penalty, leaves 13.8; the tolerance
    // of 0.05 allows for frame steps.
    EXPECT_NEAR(object(wrong, "Game1_Guess")["timeLeft"].get<double>(), 25 - 1.2 - 10, 0.05);
    EXPECT_EQ(brain(wrong), 0.0);

    const json reward = dump("reward.json");
    EXPECT_EQ(sounds(reward, "correct"), 1);
    // Five stars go with a meter of 0.2, which is 0.04 for each star.
    EXPECT_EQ(starsLit(reward), 5);
    EXPECT_NEAR(brain(reward), 0.2, 1e-6);
    EXPECT_EQ(object(reward, "Game1_Guess")["_STOP_GAME"], true);
    EXPECT_EQ(object(reward, "Game1_Guess")["tilesCovering"], 0);
}

TEST_F(Game1GuessAcceptance, TheLastPickFillsTheMeterAndTheOverlayOpensThreeSecondsLater) {
    // Three right picks have brought the meter to 0.92, so the fourth has only 0.08 left to fill.
    EXPECT_NEAR(brain(dump("round4.json")), 0.92, 1e-5);
    const json before = dump("before-win.json");
    EXPECT_EQ(brain(before), 1.0);
    EXPECT_EQ(object(before, "Overlays/WinLayer")["active"], false);
    EXPECT_EQ(object(before, "Game1_Guess")["_STOP_GAME"], true);
    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
    EXPECT_EQ(sounds(won, "correct"), 4);
    EXPECT_EQ(sounds(won, "time_up"), 0);
}

TEST_F(Game1GuessAcceptance, ContinueStartsAFreshGame) {
    test_support::expectFreshGame(dir, {"new-game.json", "end.json"}, "Game1_Guess",
                                  {{"Canvas/PlayArea/BrainMeter/Fill", "fillAmount", 0},
                                   {"Game1_Guess", "_STOP_GAME", false}});
}

}  // namespace

// Cups from the command line: the game binary plays a whole easy game from a script with a fixed
// seed (a wrong tap, three correct ones, the win overlay, a new game) and its dumps show each step.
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

// Plays one scripted easy game of Cups with seed 4 in a single run of the binary, then lets the
// tests read the JSON dumps that run left in a temporary directory. The suite setup keeps the
// output and exit code in static members, because googletest builds a new fixture object for each
// test. The first test checks the exit code and the ball positions that the script's taps rely on,
// so read its failure before the others. Sound counts add up from dump to dump: the one wrong tap
// is still counted after the win.
double brain(const json& dump) {
    return object(dump, "Canvas/PlayArea/BrainMeter/Fill")["fillAmount"].get<double>();
}

class Game12CupAcceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time in separate directories.
        // Clearing the directory first removes dumps left under the same id, which could otherwise
        // pass for this run's.
        dir = fs::temp_directory_path() / ("mindora-game12-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game12_Cup --difficulty 1 --seed 4"
                                " --script '" GAME12_SCRIPT "' --dump end.json 2>&1";
        const test_support::CommandRun run = test_support::runCommand(cmd);
        output = run.output;
        code = run.code;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    static inline int code = -1;
};

TEST_F(Game12CupAcceptance, TheRunSucceedsOnTheBallsTheScriptWasWrittenFor) {
    ASSERT_EQ(code, 0) << output;
    const json deal = dump("deal.json");
    const json& game = object(deal, "Game12_Cup");
    EXPECT_EQ(game["STOP_GAME"], true);
    // Five swaps are still to come at the deal; by round1.json none are left and five swap sounds
    // have played.
    EXPECT_EQ(game["MOVIMENTS"], 5);
    EXPECT_EQ(game["TEMPS"], 1000);
    EXPECT_EQ(game["positions"], json::array({-320, 0, 320}));
    EXPECT_EQ(object(dump("round1.json"), "Game12_Cup")["POS_BALL"], 1)
        << "the balls of seed 4 changed (draws or shuffles): rewrite the script's taps";
    EXPECT_EQ(object(dump("round4.json"), "Game12_Cup")["POS_BALL"], 1);
}

TEST_F(Game12CupAcceptance, RoundOneIsPlayableAfterTheSwapsAndAWrongTapCostsNothingOnAnEmptyMeter) {
    const json r1 = dump("round1.json");
    EXPECT_EQ(object(r1, "Game12_Cup")["STOP_GAME"], false);
    EXPECT_EQ(object(r1, "Game12_Cup")["MOVIMENTS"], 0);
    EXPECT_EQ(object(r1, "Canvas/PlayArea/Board/DontTouch")["active"], false);
    EXPECT_EQ(sounds(r1, "swap"), 5);

    const json wrong = dump("wrong.json");
    EXPECT_EQ(object(wrong, "Game12_Cup")["STOP_GAME"], true);
    EXPECT_EQ(object(wrong, "Canvas/PlayArea/TimeBar/Fill")["fillAmount"], 0.0);
    EXPECT_EQ(brain(wrong), 0.0);
    EXPECT_EQ(sounds(wrong, "wrong"), 1);
    EXPECT_EQ(object(wrong, "Canvas/PlayArea/Board/Cup1/Ball")["activeInHierarchy"], true);
}

TEST_F(Game12CupAcceptance, TheThirdCorrectTapFillsTheMeterAndTheOverlayOpens) {
    // Two correct taps have brought the meter to 0.8, so the third needs to add only 0.2 to reach
    // the exact 1.0 expected in before-win.json.
    const json r4 = dump("round4.json");
    EXPECT_NEAR(brain(r4), 0.8, 1e-6);
    EXPECT_EQ(sounds(r4, "correct"), 2);

    const json before = dump("before-win.json");
    EXPECT_EQ(brain(before), 1.0);
    EXPECT_EQ(object(before, "Overlays/WinLayer")["active"], false);
    EXPECT_EQ(object(before, "Game12_Cup")["STOP_GAME"], true);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(
            object(before, "Canvas/PlayArea/Rewards/Slot" + std::to_string(i) + "/Star")["active"],
            true)
            << i;

    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
    EXPECT_EQ(sounds(won, "correct"), 3);
    EXPECT_EQ(sounds(won, "wrong"), 1);
}

TEST_F(Game12CupAcceptance, ContinueStartsAFreshGame) {
    // The meter back at 0 tells the new game from the won one, which ended at 1.0. STOP_GAME is
    // true here as in deal.json, where the swaps are still to come.
    test_support::expectFreshGame(
        dir, {"new-game.json", "end.json"}, "Game12_Cup",
        {{"Canvas/PlayArea/BrainMeter/Fill", "fillAmount", 0}, {"Game12_Cup", "STOP_GAME", true}});
}

}  // namespace

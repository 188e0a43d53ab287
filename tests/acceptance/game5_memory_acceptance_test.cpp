// Memory pairs from the command line: the game binary plays a whole easy game from a script with
// a fixed seed, to the win overlay and on to a new deal, and its dumps show every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_support::object;
using test_support::sounds;

// Plays a whole easy game of pairs with seed 11 in one run of the binary and checks the board in
// the dumps: the deal, a mismatch, the last pair, the win overlay and the next deal. Cards are
// addressed by their index among clones of the same name, and the script's clicks rely on which
// picture lies at each index. The first test therefore pins the full deal; if it fails, the later
// ones are reading a game the script was not written for.
const std::string kCard = "Canvas/PlayArea/Board/Carta(Clone)";

std::string card(int k) {
    return kCard + "[" + std::to_string(k) + "]";
}

using test_support::readJson;

class Game5MemoryAcceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game5-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game5_Memory --difficulty 1 --seed 11"
                                " --script '" GAME5_SCRIPT "' --dump end.json 2>&1";
        const test_support::CommandRun run = test_support::runCommand(cmd);
        output = run.output;
        code = run.code;
    }
    // Runs after the last test whether or not they passed, so the dumps are gone afterwards and a
    // failure has to be understood from the test messages.
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    static inline int code = -1;
};

TEST_F(Game5MemoryAcceptance, TheRunSucceedsOnTheDealTheScriptWasWrittenFor) {
    ASSERT_EQ(code, 0) << output;
    const json deal = dump("deal.json");
    ASSERT_FALSE(deal.is_discarded());
    // The pairs by index are 0 and 7 (teddy bear), 1 and 5 (cow), 2 and 4 (turtle), 3 and 6
    // (rabbit). Cards 0 and 1 therefore make a mismatch.
    const char* pictures[] = {"teddy bear", "cow", "turtle", "rabbit",
                              "turtle",     "cow", "rabbit", "teddy bear"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(object(deal, card(k) + "/Interior/Imatge")["texture"], pictures[k])
            << "the deal of seed 11 changed (pictures or shuffles): rewrite the script's clicks";
}

TEST_F(Game5MemoryAcceptance, AMismatchTurnsBackAndAClickDuringItsLockIsIgnored) {
    const json d = dump("mismatch.json");
    const json& game = object(d, "Game5_Memory");
    EXPECT_EQ(game["ACIERTOS"], 0);
    EXPECT_EQ(game["STOP_GAME"], false);
    EXPECT_EQ(game["numTouch"], 0);
    for (int k : {0, 1, 2}) EXPECT_EQ(object(d, card(k) + "/Tapa/Dors")["activeInHierarchy"], true);
    EXPECT_EQ(object(d, card(2) + "/Tapa")["state"], "clip=- t=0");  // never touched
    // Two flips are the two mismatched cards. A click accepted during the lock would have added a
    // third.
    EXPECT_EQ(sounds(d, "card_flip"), 2);
    // This has to be an ASSERT: with no wrong sound in the dump, the loop below would check no
    // volume and still pass.
    ASSERT_EQ(sounds(d, "wrong"), 1);
    for (const json& s : d["sounds"]) {
        if (s["clip"] == "wrong") {
            EXPECT_EQ(s["volume"], 0.5);
        }
    }
}

TEST_F(Game5MemoryAcceptance, TheLastPairOpensTheWinOverlayASecondLater) {
    const json before = dump("before-win.json");
    EXPECT_EQ(object(before, "Game5_Memory")["ACIERTOS"], 4);
    EXPECT_EQ(object(before, "Overlays/WinLayer")["active"], false);
    EXPECT_EQ(sounds(before, "correct"), 4);

    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    // Winning does not leave STOP_GAME set in this game, so the open overlay is what shows that it
    // has ended.
    EXPECT_EQ(object(won, "Game5_Memory")["STOP_GAME"], false);
    EXPECT_EQ(sounds(won, "win"), 1);
    // Every card is face up, each with the star of a found pair.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(object(won, card(k) + "/Tapa/Dors")["activeInHierarchy"], false) << k;
        EXPECT_EQ(object(won, card(k) + "/Interior/Estrella")["activeInHierarchy"], true) << k;
    }
}

TEST_F(Game5MemoryAcceptance, ContinueDealsAFreshGame) {
    // These values are the reverse of the won board, where ACIERTOS was 4 and the eight backs were
    // hidden, so a board left over from the win can't pass.
    std::vector<test_support::Shown> fresh{{"Game5_Memory", "ACIERTOS", 0}};
    for (int k = 0; k < 8; ++k)
        fresh.push_back({card(k) + "/Tapa/Dors", "activeInHierarchy", true});
    test_support::expectFreshGame(dir, {"new-deal.json", "end.json"}, "Game5_Memory", fresh);
}

}  // namespace

// Memory pattern from the command line: a first run with no input reads the four boards the
// seed deals (the deal does not depend on timing), then the binary plays the easy game from a
// script written from them, to the win overlay, and its dumps show every step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_support::object;
using test_support::sounds;

const std::string kCard = "Canvas/PlayArea/Campo/Board/Carta(Clone)";

std::string card(int k) {
    return kCard + "[" + std::to_string(k) + "]";
}

class Game10Memory2Acceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game10-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Timed out untouched, board k can be played from 8.25 + 32.25 (k - 1) seconds.
        std::ofstream(dir / "look.script") << "9 dump look1.json\n41.5 dump look2.json\n"
                                              "73.7 dump look3.json\n106 dump look4.json\n";
        firstRun = play("look.script", "look-end.json");
        for (int b = 1; b <= 4; ++b) {
            const json d = test_support::readJson(dir / ("look" + std::to_string(b) + ".json"));
            if (d.is_discarded()) return;
            std::vector<int> coloured, white;
            const json& pattern = object(d, "Game10_Memory2")["pattern"];
            for (size_t k = 0; k < pattern.size(); ++k)
                (pattern[k].get<double>() == 1 ? coloured : white).push_back(static_cast<int>(k));
            boards.push_back({coloured, white});
        }
        if (boards.size() == 4) writeWinningScript();
        secondRun = play("win.script", "end.json");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // The second board gets a white card (and a second tap on it), every board its coloured
    // cards 0.3 s apart; the next board is played from 10.25 s after a board's last card
    // (at most 2.5 s of reward steps, 2 s to the deal, 5.25 s to show and cover it).
    static void writeWinningScript() {
        std::ostringstream s;
        s << "# Memory pattern, easy, seed 11, written from the boards of a first run.\n";
        double t = 9.0;
        for (size_t b = 0; b < boards.size(); ++b) {
            if (b == 1) {
                s << t << " click " << card(boards[1].white[0]) << "\n";
                s << t + 0.3 << " click " << card(boards[1].white[0]) << "\n";
                t += 0.6;
            }
            for (int k : boards[b].coloured) {
                s << t << " click " << card(k) << "\n";
                t += 0.3;
            }
            lastClick = t - 0.3;
            s << lastClick + 3.5 << " dump board" << b + 1 << ".json\n";
            t = lastClick + 10.25;
        }
        s << lastClick + 0.5 << " dump before-win.json\n";
        s << lastClick + 6.0 << " dump won.json\n";
        std::ofstream(dir / "win.script") << s.str();
    }

    static test_support::CommandRun play(const std::string& script, const std::string& end) {
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game10_Memory2 --difficulty 1 --seed 11"
                                " --script '" +
                                script + "' --dump " + end + " 2>&1";
        return test_support::runCommand(cmd);
    }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    struct Board {
        std::vector<int> coloured, white;
    };
    static inline fs::path dir;
    static inline test_support::CommandRun firstRun, secondRun;
    static inline std::vector<Board> boards;
    static inline double lastClick = 0;
};

TEST_F(Game10Memory2Acceptance, TheFirstRunShowsFourEasyBoardsOfTwoOrThreeColouredCards) {
    ASSERT_EQ(firstRun.code, 0) << firstRun.output;
    ASSERT_EQ(boards.size(), 4u);
    for (const Board& b : boards) {
        EXPECT_EQ(b.coloured.size() + b.white.size(), 9u);
        EXPECT_GE(b.coloured.size(), 2u);
        EXPECT_LE(b.coloured.size(), 3u);
    }
    const json end = dump("look-end.json");
    EXPECT_EQ(sounds(end, "lose"), 3) << "three boards timed out";
    EXPECT_EQ(object(end, "Canvas/PlayArea/Hud/BrainMeter/Fill")["fillAmount"], 0.0);
}

TEST_F(Game10Memory2Acceptance, EachBoardAddsAThirdAndAWhiteCardTakesSomeBack) {
    ASSERT_EQ(secondRun.code, 0) << secondRun.output;
    const double expected[] = {0.3, 0.57, 0.87};
    int hints = 0;
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(testing::Message() << "board " << b + 1);
        const json d = dump("board" + std::to_string(b + 1) + ".json");
        const json& game = object(d, "Game10_Memory2");
        EXPECT_EQ(game["ACIERTOS"], boards[static_cast<size_t>(b)].coloured.size());
        EXPECT_EQ(game["STOP_GAME"], true);
        EXPECT_NEAR(object(d, "Canvas/PlayArea/Hud/BrainMeter/Fill")["fillAmount"].get<double>(),
                    expected[b], 1e-5);
        hints += static_cast<int>(boards[static_cast<size_t>(b)].coloured.size());
        EXPECT_EQ(sounds(d, "hint"), hints);
        EXPECT_EQ(sounds(d, "correct"), b + 1);
        // The second tap on the open white card costs nothing and is only heard as a tap.
        EXPECT_EQ(sounds(d, "wrong"), b == 0 ? 0 : 1);
        EXPECT_EQ(sounds(d, "tap"), b == 0 ? 0 : 1);
    }
}

TEST_F(Game10Memory2Acceptance, TheFourthBoardWinsAndTheOverlayOpensThreeSecondsLater) {
    const json before = dump("before-win.json");
    EXPECT_EQ(object(before, "Overlays/WinLayer")["active"], false);
    EXPECT_EQ(sounds(before, "correct"), 4);
    EXPECT_EQ(sounds(before, "lose"), 0) << "no board timed out";

    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(object(won, "Game10_Memory2")["STOP_GAME"], true);
    EXPECT_EQ(object(won, "Canvas/PlayArea/Hud/BrainMeter/Fill")["fillAmount"], 1.0);
    EXPECT_EQ(sounds(won, "complete"), 1);
    EXPECT_EQ(sounds(won, "win"), 1);
    EXPECT_EQ(sounds(won, "time_up"), 8);
    double completeAt = -1, overlayAt = -1;
    for (const json& s : won["sounds"]) {
        if (s["clip"] == "complete") completeAt = s["time"].get<double>();
        if (s["clip"] == "win") overlayAt = s["time"].get<double>();
    }
    EXPECT_NEAR(overlayAt - completeAt, 3.0, 0.02);
}

}  // namespace

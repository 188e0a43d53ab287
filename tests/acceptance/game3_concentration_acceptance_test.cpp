// Concentration from the command line: the test writes a script for the easy level with a fixed
// seed from the binary's own dumps (each pass's speed and the ball's place), touching when the
// ball should be at the target; the run wins and its dumps show the scores and the overlay.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_support::object;
using test_support::sounds;

// Builds a winning script step by step, since the moment to touch depends on a ball whose speed
// and position are known only from a dump. Each probe replays the touches found so far with the
// same seed, dumps the next pass, and yields one more touch time. When the meter is full or three
// touches exist, a last run plays them all and adds the dumps around the win and the new game. The
// tests read that final run's files, and touchTimes tells them how many touch dumps to expect.
const std::string kGame = "Game3_Concentration";
const std::string kBall = "Canvas/PlayArea/Board/Pista/Ball";
constexpr double kTarget = 356;

double brain(const json& dump) {
    return object(dump, "Canvas/PlayArea/BrainMeter/Fill")["fillAmount"].get<double>();
}

// Four fixed decimals keep the computed touch time well below the length of a frame: line(0.5,
// "dump probe.json") gives "0.5000 dump probe.json" and a newline.
std::string line(double t, const std::string& action) {
    char at[32];
    std::snprintf(at, sizeof at, "%.4f ", t);
    return at + action + "\n";
}

class Game3ConcentrationAcceptance : public ::testing::Test {
  protected:
    // Overwrites play.script and starts the game from time zero on every call, so the script
    // passed in has to hold the earlier touches too.
    static test_support::CommandRun play(const std::string& script) {
        const fs::path file = dir / "play.script";
        std::ofstream(file) << script;
        return test_support::runCommand("cd '" + dir.string() +
                                        "' && '" MINDORA_BINARY
                                        "' --headless --scene Game3_Concentration --difficulty 1"
                                        " --seed 6 --script play.script --dump end.json 2>&1");
    }

    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game3-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Pass by pass: look at the ball early in the pass, then touch when it should be at the
        // target (within a frame of it: the 3-point window is 31 units wide, a frame at most 6.4).
        std::string touches;
        double probeAt = 0.5;
        // Three passes are enough: the win takes 8 points, which two touches of 4 reach, and three
        // touches of at least 3 make 9.
        for (int k = 0; k < 3; ++k) {
            const test_support::CommandRun probe = play(touches + line(probeAt, "dump probe.json"));
            // Returning here leaves code at -1, so the first test fails and prints the probe's
            // output.
            if (probe.code != 0) {
                output = probe.output;
                return;
            }
            const json d = test_support::readJson(dir / "probe.json");
            if (brain(d) >= 1) break;  // two 4-point touches already won
            const double x = object(d, kBall)["anchoredPosition"][0].get<double>();
            // D is the time the ball takes for 1150 units. With D at 5 the speed is 230 units a
            // second, and a ball seen at -104 has 460 units to go, so the touch comes 2 s after
            // the dump.
            const double speed = 1150 / object(d, kGame)["D"].get<double>();
            // Counts from the time stored in the dump, which belongs to the measured position,
            // rather than from the requested probeAt.
            const double at = d["time"].get<double>() + (kTarget - x) / speed;
            touchTimes.push_back(at);
            touches += line(at, "touch begin 700 220 1") + line(at + 0.1, "touch end 700 220 1");
            touches += line(at + 0.2, "dump touch" + std::to_string(k) + ".json");
            // Waits out the stop that follows a touch and looks again shortly after the next pass
            // has begun.
            probeAt = at + 3.5 + 0.3;
        }
        // back() on an empty vector is undefined, hence the check.
        const double last = touchTimes.empty() ? 0 : touchTimes.back();
        std::string script = touches;
        // 4.9 s and 5.2 s lie on either side of the five-second delay before the overlay.
        script += line(last + 4.9, "dump before-win.json");
        script += line(last + 5.2, "dump won.json");
        script += line(last + 10.6, "click Overlays/WinLayer/Menu/Continue");
        script += line(last + 11.0, "dump new-game.json");
        const test_support::CommandRun run = play(script);
        output = run.output;
        code = run.code;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    static inline int code = -1;
    static inline std::vector<double> touchTimes;
};

TEST_F(Game3ConcentrationAcceptance, EachTouchStopsTheBallNearTheTargetAndScores) {
    ASSERT_EQ(code, 0) << output;
    ASSERT_GE(touchTimes.size(), 2u);
    int points = 0;
    for (size_t k = 0; k < touchTimes.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "touch " << k);
        const json d = dump("touch" + std::to_string(k) + ".json");
        const json& game = object(d, kGame);
        EXPECT_EQ(game["_STOP_GAME"], true);
        // The 3-point window reaches 15.5 units to each side of the target, so 341 to 371 stays
        // just inside it.
        EXPECT_NEAR(game["ballX"].get<double>(), kTarget, 15);
        EXPECT_GE(game["points"].get<int>(), 3);
        points += game["points"].get<int>();
        // The sound list covers the run from its start, so touch 0 sees one pop and touch 1 sees
        // two.
        EXPECT_EQ(sounds(d, "pop"), static_cast<int>(k) + 1);
    }
    EXPECT_GE(points, 8);
}

TEST_F(Game3ConcentrationAcceptance, TheMeterFillsAndTheOverlayOpensFiveSecondsAfterTheLastTouch) {
    const json before = dump("before-win.json");
    EXPECT_EQ(brain(before), 1.0);
    EXPECT_EQ(object(before, "Overlays/WinLayer")["active"], false);
    EXPECT_EQ(sounds(before, "wrong"), 0);
    // One "correct" per touch and no "wrong" means that no pass was missed.
    EXPECT_EQ(sounds(before, "correct"), static_cast<int>(touchTimes.size()));
    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
}

TEST_F(Game3ConcentrationAcceptance, ContinueStartsAFreshGame) {
    test_support::expectFreshGame(
        dir, {"new-game.json", "end.json"}, kGame,
        {{"Canvas/PlayArea/BrainMeter/Fill", "fillAmount", 0}, {kGame, "_STOP_GAME", false}});
}

}  // namespace

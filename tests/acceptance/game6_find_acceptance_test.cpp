// Hidden objects from the command line: the game binary plays a whole easy game from a script.
// The copies are hidden at random, so the test writes the script round by round: it replays what
// it has so far with a dump of the next round, reads the copies' places from it, and adds their
// presses; the finished script wins the game and its dumps show every round.
#include <gtest/gtest.h>

#include <cstdio>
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

constexpr double kWidth = 1280, kHeight = 720;

struct Point {
    double x, y;
};

// The copies still to be found, in screen pixels, the one drawn on top first (later children are
// drawn over earlier ones at the same depth).
std::vector<Point> copies(const json& dump) {
    const json& cam = object(dump, "Main Camera");
    const double size = cam["orthographicSize"].get<double>();
    const double cx = cam["position"][0].get<double>(), cy = cam["position"][1].get<double>();
    const double perUnit = kHeight / (2 * size);
    std::vector<Point> out;
    for (const json& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("EdgeTop/", 0) != 0 || !o.value("isHidden", false) ||
            o.value("isClicked", false))
            continue;
        out.push_back({kWidth / 2 + (o["position"][0].get<double>() - cx) * perUnit,
                       kHeight / 2 + (o["position"][1].get<double>() - cy) * perUnit});
    }
    return {out.rbegin(), out.rend()};
}

class Game6FindAcceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game6-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ostringstream script;
        script << "# Easy hidden objects, written from the dumps of seed 21.\n"
               << "0.5 press 640 331\n0.55 release 640 331\n";
        double t = 1.0;  // the first round is laid out at the start and waits for the button
        for (int round = 1; round <= 4; ++round) {
            const std::string name = "round" + std::to_string(round) + ".json";
            script << t << " dump " << name << "\n";
            if (!play(script.str())) return;
            const std::vector<Point> at = copies(test_support::readJson(dir / name));
            if (at.empty()) {
                ADD_FAILURE() << "no copies in " << name;
                return;
            }
            // A found copy keeps its press area (ignoring presses) while its find clip plays.
            for (const Point& p : at) {
                t += 0.6;
                script << t << " press " << p.x << " " << p.y << "\n"
                       << t + 0.05 << " release " << p.x << " " << p.y << "\n";
            }
            t += 0.2;
            script << t << " dump found" << round << ".json\n";
            t += 4.4;  // the next round comes 4 s after the last find
        }
        script << t - 4.4 + 3.5 << " dump won.json\n";
        finalScript = script.str();
        play(finalScript);
    }
    static bool play(const std::string& text) {
        {
            std::ofstream out(dir / "game6_find_easy.script");
            out << text;
        }
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game6_Find --difficulty 1 --seed 21"
                                " --window 1280x720 --script game6_find_easy.script"
                                " --dump end.json 2>&1";
        const test_support::CommandRun run = test_support::runCommand(cmd);
        output = run.output;
        code = run.code;
        EXPECT_EQ(code, 0) << output;
        return code == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    static inline std::string finalScript;
    static inline int code = -1;
};

TEST_F(Game6FindAcceptance, EveryRoundIsFoundAndTheMeterGrowsAQuarterEach) {
    ASSERT_EQ(code, 0) << output;
    ASSERT_FALSE(finalScript.empty());
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const json before = dump("round" + std::to_string(round) + ".json");
        const json& game = object(before, "Game6_Find");
        EXPECT_EQ(game["foundObjects"], 0);
        EXPECT_EQ(game["_STOP_GAME"], false);
        EXPECT_NEAR(game["progress"].get<double>(), 0.25 * (round - 1), 1e-6);
        const int n = game["numberOfHiddenObjects"];
        EXPECT_EQ(static_cast<int>(copies(before).size()), n);

        const json after = dump("found" + std::to_string(round) + ".json");
        const json& done = object(after, "Game6_Find");
        EXPECT_EQ(done["foundObjects"], n);
        EXPECT_EQ(done["isPaused"], true);
        EXPECT_NEAR(done["progress"].get<double>(), 0.25 * round, 1e-6);
        EXPECT_EQ(sounds(after, "complete"), round);
        EXPECT_EQ(sounds(after, "wrong"), 0);  // every press found a copy
    }
    // The first round waited for the start button.
    const json first = dump("round1.json");
    EXPECT_EQ(object(first, "StartPanel")["active"], false);
    EXPECT_EQ(sounds(first, "tap"), 1);
}

TEST_F(Game6FindAcceptance, TheFourthWinOpensTheWinOverlayThreeSecondsLater) {
    const json found = dump("found4.json");
    EXPECT_EQ(object(found, "Overlays/WinLayer")["active"], false);
    EXPECT_EQ(object(found, "Game6_Find")["_STOP_GAME"], true);
    for (const char* name : {"won.json", "end.json"}) {
        SCOPED_TRACE(name);
        const json won = dump(name);
        EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
        EXPECT_EQ(object(won, "Overlays/WinLayer/Text")["text"], "GOOD JOB!");
        EXPECT_NEAR(object(won, "Game6_Find")["progress"].get<double>(), 1, 1e-6);
        EXPECT_EQ(sounds(won, "win"), 1);
        EXPECT_EQ(sounds(won, "time_up"), 0);
    }
}

}  // namespace

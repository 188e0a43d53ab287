// Shapes from the command line: a first run with no input reads the targets of the rounds the
// seed deals (the deal does not depend on timing), then the binary plays the easy game from a
// script written from them, five quick right picks to the win overlay.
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

// Plays the shapes game twice through the real binary and checks the JSON dumps that the runs
// leave in a temporary folder. The suite setup does the playing once: the first run only looks,
// the targets read from its dumps become a click script, and the second run plays that script with
// the same seed. The tests read the shared static results and the dump files and start nothing
// themselves. Setup stops at the first look dump that does not parse, which leaves fewer than five
// targets and no second run.
const std::string kCard = "Canvas/PlayArea/Campo/Board/Carta(Clone)";
constexpr int kRounds = 5;

// The number picks one of the cards that share a path, as in "Carta(Clone)[7]"; LEVEL and CENTER
// from a dump go in unchanged.
std::string card(int k) {
    return kCard + "[" + std::to_string(k) + "]";
}

double brain(const json& dump) {
    return object(dump, "Canvas/PlayArea/Hud/BrainMeter/Fill")["fillAmount"].get<double>();
}

class Game7ShapesAcceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test programs that run at once out of each other's folder, and
        // remove_all clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("mindora-game7-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Untouched, a round times out after 25 s and the next is dealt a second later.
        std::ostringstream look;
        // The looks fall at 0.5, 26.5, 52.5, 78.5 and 104.5 s, each half a second into its round.
        for (int r = 0; r < kRounds; ++r)
            look << 0.5 + 26.0 * r << " dump look" << r + 1 << ".json\n";
        // The temporary stream closes at the end of the statement, so the whole script is on disk
        // before play starts the binary.
        std::ofstream(dir / "look.script") << look.str();
        firstRun = play("look.script", "look-end.json");
        for (int r = 1; r <= kRounds; ++r) {
            const json d = test_support::readJson(dir / ("look" + std::to_string(r) + ".json"));
            if (d.is_discarded()) return;
            const json& game = object(d, "Game7_Shapes");
            targets.push_back({game["LEVEL"].get<int>(), game["CENTER"].get<int>(),
                               game["target"].get<std::string>()});
        }
        if (static_cast<int>(targets.size()) == kRounds) writeWinningScript();
        secondRun = play("win.script", "end.json");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // A tap on the centre card first (it takes no pick), then each round's target half a
    // second into the round; a round of nine steps and the deal take 3.25 s.
    static void writeWinningScript() {
        std::ostringstream s;
        s << "# Shapes, easy, seed 5, written from the targets of a first run.\n";
        s << "0.3 click " << card(targets[0].centre) << "\n";
        // The picks fall at 0.5, 4.25, 8, 11.75 and 15.5 s: 3.25 s for the steps and the deal,
        // then half a second into the next round.
        double t = 0.5;
        for (int r = 0; r < kRounds; ++r) {
            // The dump stands before the click of the same time, so that it shows the round still
            // unanswered.
            s << t << " dump round" << r + 1 << ".json\n";
            s << t << " click " << card(targets[static_cast<size_t>(r)].level) << "\n";
            // After the loop t is one round too far, at 19.25 s, so the time of the last pick is
            // kept apart.
            lastPick = t;
            t += 3.75;
        }
        s << lastPick + 2.5 << " dump steps-done.json\n";
        // With the last pick at 15.5 s these two dumps fall at 20.65 and 20.95 s, either side of
        // 20.75 s, which is three seconds after the 2.25 s of steps.
        s << lastPick + 2.25 + 2.9 << " dump before-win.json\n";
        s << lastPick + 2.25 + 3.2 << " dump won.json\n";
        std::ofstream(dir / "win.script") << s.str();
    }

    static test_support::CommandRun play(const std::string& script, const std::string& end) {
        // Scripts name their dumps without a folder, so the command moves into dir first. Both
        // runs need the same seed and difficulty, or the second would not deal the targets read
        // from the first.
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game7_Shapes --difficulty 1 --seed 5"
                                " --script '" +
                                script + "' --dump " + end + " 2>&1";
        return test_support::runCommand(cmd);
    }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    struct Target {
        int level, centre;
        std::string name;
    };
    static inline fs::path dir;
    static inline test_support::CommandRun firstRun, secondRun;
    static inline std::vector<Target> targets;
    static inline double lastPick = 0;
};

TEST_F(Game7ShapesAcceptance, TheFirstRunDealsATargetOffTheCentreEveryRound) {
    ASSERT_EQ(firstRun.code, 0) << firstRun.output;
    ASSERT_EQ(static_cast<int>(targets.size()), kRounds);
    for (const Target& t : targets) {
        EXPECT_EQ(t.centre, 7);
        EXPECT_NE(t.level, 7);
        EXPECT_FALSE(t.name.empty());
    }
    // Four rounds have timed out by the last look at 104.5 s; the fifth must still be open when
    // the run ends.
    EXPECT_EQ(sounds(dump("look-end.json"), "lose"), kRounds - 1);
}

TEST_F(Game7ShapesAcceptance, EachRoundShowsItsTargetOnTheCentreAndOnTheCardPicked) {
    ASSERT_EQ(secondRun.code, 0) << secondRun.output;
    for (int r = 0; r < kRounds; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r + 1);
        const json d = dump("round" + std::to_string(r + 1) + ".json");
        const Target& t = targets[static_cast<size_t>(r)];
        EXPECT_EQ(object(d, "Game7_Shapes")["LEVEL"], t.level) << "the same deal as the first run";
        EXPECT_EQ(object(d, card(t.centre) + "/Imatge")["texture"], t.name);
        EXPECT_EQ(object(d, card(t.level) + "/Imatge")["texture"], t.name);
        EXPECT_EQ(object(d, card(t.centre) + "/Imatge")["color"], json::array({0, 0, 0, 1}));
        // The dump precedes the pick of its own round, so it shows r finished rounds: 0 in the
        // first, 0.9 in the fifth.
        EXPECT_NEAR(brain(d), 0.225 * r, 1e-4);
    }
    EXPECT_EQ(sounds(dump("round1.json"), "tap"), 1) << "the centre card answers, takes nothing";
}

TEST_F(Game7ShapesAcceptance, TheFifthRightPickWinsAndTheOverlayOpensThreeSecondsLater) {
    const json done = dump("steps-done.json");
    EXPECT_EQ(brain(done), 1.0);
    EXPECT_EQ(sounds(done, "correct"), kRounds);
    EXPECT_EQ(sounds(done, "wrong"), 0);
    EXPECT_EQ(sounds(done, "lose"), 0);
    EXPECT_EQ(object(dump("before-win.json"), "Overlays/WinLayer")["active"], false);
    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(object(won, "Game7_Shapes")["STOP_GAME"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
}

}  // namespace

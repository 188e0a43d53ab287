// The jigsaw from the command line: a first run dumps the easy tray of a seed once play starts;
// the test writes a script of finger drags from it (a miss, a second finger, then every piece
// onto its place) and the binary plays it to the win overlay, advancing the stored picture.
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

// Drives the jigsaw with a script built from its own first dump, then checks what the second run
// left behind. Setup reads the piece names and positions from the tray dump, turns them into timed
// touches and replays the same seed, so the positions read are still the right ones. The two runs
// share one data folder that starts empty, and the first run places no piece, so the second begins
// with the same stored picture. The tests only compare the dumps taken between the drags.
const std::string kTray = "Canvas/Puzzle/splitZone/";
const std::string kBoard = "Canvas/Puzzle/boardFacil/";

class Game8PuzzleAcceptance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game8-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const std::string base = "cd '" + dir.string() +
                                 "' && '" MINDORA_BINARY
                                 "' --headless --scene Game8_Puzzle --difficulty 1 --seed 9"
                                 " --data-dir data";
        const test_support::CommandRun first =
            test_support::runCommand(base + " --seconds 5.7 --dump tray.json 2>&1");
        output = first.output;
        // Leaving here or at the piece count below keeps code at -1, and the tests that need the
        // second run then stop at their first check.
        if (first.code != 0) return;
        tray = test_support::readJson(dir / "tray.json");
        std::stringstream order(object(tray, "Game8_Puzzle").value("arrayCartes", ""));
        for (std::string n; std::getline(order, n, ',');) pieces.push_back(n);
        if (pieces.size() != 9) return;

        // Gives an object's position as "x y", ready for a touch line. It reads the tray dump, so
        // it gives places from before any drag; that still works for a missed piece because it
        // returns home.
        auto at = [&](const std::string& path) {
            const json& p = object(tray, path)["position"];
            return std::to_string(p[0].get<double>()) + " " + std::to_string(p[1].get<double>());
        };
        std::ofstream script(dir / "play.script");
        // Later than the 5.7 s at which the tray was dumped, so the first touch meets the pieces
        // where the dump saw them.
        double t = 6.0;
        // One drag takes 0.2 s from begin to end, and t moves on by 0.4 s, which leaves 0.2 s
        // before the next script step.
        auto drag = [&](const std::string& piece, const std::string& to, int finger) {
            script << t << " touch begin " << at(kTray + piece) << " " << finger << "\n";
            script << t + 0.1 << " touch move " << to << " " << finger << "\n";
            script << t + 0.2 << " touch end " << to << " " << finger << "\n";
            t += 0.4;
        };
        // The first piece dropped on the second one's place: it goes home.
        drag(pieces[0], at(kBoard + pieces[1]), 1);
        script << t << " dump miss.json\n";
        t += 0.1;
        // A second finger lands on a piece while the first holds another: only the first
        // finger's piece moves and snaps.
        script << t << " touch begin " << at(kTray + pieces[0]) << " 1\n";
        script << t + 0.1 << " touch begin " << at(kTray + pieces[1]) << " 2\n";
        // Finger 2 goes to the right place for its own piece, so if that piece could be held it
        // would snap and raise the score. It also lifts first, to show that finger 1 keeps its
        // piece afterwards.
        script << t + 0.2 << " touch move " << at(kBoard + pieces[1]) << " 2\n";
        script << t + 0.3 << " touch end " << at(kBoard + pieces[1]) << " 2\n";
        script << t + 0.4 << " touch move " << at(kBoard + pieces[0]) << " 1\n";
        script << t + 0.5 << " touch end " << at(kBoard + pieces[0]) << " 1\n";
        t += 0.7;
        script << t << " dump two-fingers.json\n";
        t += 0.1;
        // Piece 0 was placed by the two-finger step, so the loop starts at 1: eight drags from 7.3
        // s, the last one ending at 10.3 s.
        for (size_t i = 1; i < pieces.size(); ++i) drag(pieces[i], at(kBoard + pieces[i]), 3);
        script << t << " dump complete.json\n";
        // The complete dump falls at 10.5 s and this one at 14.5 s, which is 4.2 s after the last
        // drop.
        script << t + 4.0 << " dump won.json\n";
        // The stream lives until the end of the function, so it has to be closed here, or buffered
        // lines could be missing when the binary reads the script.
        script.close();
        const test_support::CommandRun play =
            test_support::runCommand(base + " --script play.script --dump end.json 2>&1");
        output += play.output;
        code = play.code;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    static inline int code = -1;
    static inline json tray;
    static inline std::vector<std::string> pieces;
};

TEST_F(Game8PuzzleAcceptance, PlayStartsWithNineLoosePiecesAndTheFirstPicture) {
    ASSERT_FALSE(tray.is_discarded()) << output;
    const json& game = object(tray, "Game8_Puzzle");
    EXPECT_EQ(game["_STOP_GAME"], false);
    EXPECT_EQ(game["pieces"], 9);
    EXPECT_EQ(game["NUM_PUZZLE_ACTUAL"], 0);
    EXPECT_EQ(game["_RADIO"], 124);
    ASSERT_EQ(pieces.size(), 9u);
    for (const std::string& n : pieces) {
        EXPECT_EQ(object(tray, kTray + n)["activeInHierarchy"], true) << n;
        EXPECT_EQ(object(tray, kBoard + n + "/forma")["active"], false) << n;
    }
}

TEST_F(Game8PuzzleAcceptance, AMissGoesHomeAndASecondFingerChangesNothing) {
    ASSERT_EQ(code, 0) << output;
    const json miss = dump("miss.json");
    EXPECT_EQ(object(miss, "Game8_Puzzle")["ACIERTOS"], 0);
    EXPECT_EQ(object(miss, kTray + pieces[0])["position"],
              object(tray, kTray + pieces[0])["position"]);
    EXPECT_EQ(sounds(miss, "wrong"), 1);

    const json two = dump("two-fingers.json");
    EXPECT_EQ(object(two, "Game8_Puzzle")["ACIERTOS"], 1);
    EXPECT_EQ(object(two, kTray + pieces[0])["active"], false);
    EXPECT_EQ(object(two, kBoard + pieces[0] + "/forma")["active"], true);
    EXPECT_EQ(object(two, kTray + pieces[1])["position"],
              object(tray, kTray + pieces[1])["position"]);
    // One lift for the missed drag and one for finger 1; the touch of finger 2 adds none.
    EXPECT_EQ(sounds(two, "lift"), 2);
}

TEST_F(Game8PuzzleAcceptance, TheLastPieceCompletesThePuzzleAndTheWinOverlayOpensFourSecondsLater) {
    ASSERT_EQ(code, 0) << output;
    const json complete = dump("complete.json");
    const json& game = object(complete, "Game8_Puzzle");
    EXPECT_EQ(game["ACIERTOS"], 9);
    EXPECT_EQ(game["_STOP_GAME"], true);
    EXPECT_EQ(sounds(complete, "complete"), 1);
    // The stored picture moves from 0 to 1 as soon as the puzzle is complete, before the overlay
    // opens.
    EXPECT_EQ(complete["settings"]["GAME8_PUZZLES"], 1);
    EXPECT_EQ(object(complete, "Overlays/WinLayer")["active"], false);
    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
}

}  // namespace

// Mines from the command line: a first run dumps the easy board of a seed; the test writes a
// script from it (a flag on a mine, then every safe cell) and the binary plays it to the win.
#include <gtest/gtest.h>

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

// Path of the cell in column x and row y, where y counts from the bottom of the board. Callers
// that walk the map from its top row have to flip y first.
std::string cell(int x, int y) {
    return "Canvas/Mesa/Board/" + std::to_string(x) + "," + std::to_string(y);
}

// Matches any part of a log entry, so the text may sit inside a longer message.
bool logged(const json& dump, const std::string& text) {
    for (const json& l : dump["log"])
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

class Game11MinesAcceptance : public ::testing::Test {
  protected:
    // Runs the binary twice for the whole suite; the tests then only read the dumps. If the first
    // run fails, code keeps its -1 and output holds that run's text, so the two tests about the
    // played game stop at their first assertion and print it.
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game11-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Both runs share this command because the same seed and difficulty must deal the same
        // mines. With another seed in the second run, the clicks worked out from the first board
        // would land on mines.
        const std::string base = "cd '" + dir.string() +
                                 "' && '" MINDORA_BINARY
                                 "' --headless --scene Game11_Mines --difficulty 1 --seed 4";
        const test_support::CommandRun first =
            test_support::runCommand(base + " --seconds 0.3 --dump board.json 2>&1");
        if (first.code != 0) {
            output = first.output;
            return;
        }
        board = test_support::readJson(dir / "board.json");
        const json& game = object(board, "Game11_Mines");
        // Rows from the top, '*' a mine.
        std::vector<std::string> rows;
        std::string map = game.value("mineMap", "");
        // Splits the map at each bar: "*..|.*." gives "*.." and then, with at = 4 and no further
        // bar, ".*.". An empty map gives one empty row, so no cell is clicked.
        for (size_t at = 0; at <= map.size();) {
            const size_t bar = map.find('|', at);
            rows.push_back(map.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        const int R = static_cast<int>(rows.size());
        std::ofstream script(dir / "win.script");
        // Actions are 0.1 s apart. With a mine found, the mode button, the flag and the button
        // again fall at 0.5, 0.6 and 0.7, the dump at 0.8 and the first safe cell at 0.9.
        double t = 0.5;
        auto line = [&](const std::string& action) {
            script << t << " " << action << "\n";
            // The break leaves only the inner loop; the outer one ends because its condition tests
            // mine.first.
            t += 0.1;
        };
        // Flag one mine and lift flag mode again: flags do not stand in the way of the win.
        for (int y = 0; y < R && !mine.first; ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '*') {
                    // Text row 0 is the top of the board, so with six rows it becomes cell row 5.
                    mine = {true, cell(x, R - 1 - y)};
                    break;
                }
        line("click Canvas/Mesa/BtnSelectMine");
        if (mine.first) line("click " + mine.second);
        line("click Canvas/Mesa/BtnSelectMine");
        line("dump flagged.json");
        // Every safe cell; those the flood opened already take the click silently.
        for (int y = 0; y < R; ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '*')
                    line("click " + cell(x, R - 1 - y));
        line("dump last-cell.json");
        // Counted from the final cell click at time c, last-cell.json is taken at c + 0.1 and
        // won.json at c + 3.0: two steps of 0.1 plus these 2.8 s.
        t += 2.8;
        line("dump won.json");
        // Closing flushes the script to disk, so the second run, a separate process, reads all of
        // it.
        script.close();
        const test_support::CommandRun play =
            test_support::runCommand(base + " --script win.script --dump end.json 2>&1");
        output = play.output;
        code = play.code;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output;
    // Stays -1 until the scripted run has finished, so a setup that stopped early cannot pass for
    // a success.
    static inline int code = -1;
    static inline json board;
    // Whether a mine was found, and the path of the cell that gets the flag.
    static inline std::pair<bool, std::string> mine{false, ""};
};

TEST_F(Game11MinesAcceptance, TheFirstDumpShowsTheEasyBoardUnlocked) {
    ASSERT_FALSE(board.is_discarded()) << output;
    const json& game = object(board, "Game11_Mines");
    EXPECT_EQ(game["COLS"], 10);
    EXPECT_EQ(game["ROWS"], 6);
    EXPECT_EQ(game["STOP_GAME"], false);
    EXPECT_GE(game["mines"].get<int>(), 1);
    // 10 columns by 6 rows: no cell is open yet, since this run has no script.
    EXPECT_EQ(game["covered"], 60);
}

TEST_F(Game11MinesAcceptance, AFlagGoesOnAMineAndFlagModeGoesOffAgain) {
    ASSERT_EQ(code, 0) << output;
    ASSERT_TRUE(mine.first);
    const json d = dump("flagged.json");
    EXPECT_EQ(object(d, "Game11_Mines")["SELECT_MODE"], false);
    EXPECT_EQ(object(d, "Game11_Mines")["flagged"], 1);
    EXPECT_EQ(object(d, mine.second + "/mine_selected")["active"], true);
    EXPECT_EQ(object(d, "Canvas/Mesa/BtnSelectMine")["color"], json::array({0.5, 0.5, 0.5, 1.0}));
}

TEST_F(Game11MinesAcceptance, EverySafeCellWinsAndTheOverlayOpensThreeSecondsLater) {
    ASSERT_EQ(code, 0) << output;
    const json last = dump("last-cell.json");
    const json& game = object(last, "Game11_Mines");
    EXPECT_EQ(game["STOP_GAME"], true);
    EXPECT_EQ(game["covered"], 0);  // the mines too are shown at the end
    EXPECT_TRUE(logged(last, "you win"));
    EXPECT_FALSE(logged(last, "you lose"));
    EXPECT_EQ(sounds(last, "complete"), 1);
    EXPECT_EQ(sounds(last, "wrong"), 0);

    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    // Win and lose are separate overlay objects, so the test also checks that the other one stayed
    // closed.
    EXPECT_EQ(object(won, "Overlays/LoseLayer")["active"], false);
    EXPECT_EQ(sounds(won, "win"), 1);
}

}  // namespace

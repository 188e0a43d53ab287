// Sudoku from the command line: a first run dumps the hard puzzle, the test writes a script
// from it (a wrong digit, a check, then every open cell), and the binary plays it to the win.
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

using test_support::object;
using test_support::sounds;

// Solves a sudoku that the test first reads from the game itself. A short run dumps the solution
// and the puzzle as two 81-character strings, and the setup turns them into clicks: one wrong
// digit, a check, then the right digit for every open cell. The second run uses the same seed, so
// it meets the same puzzle. Errors of both runs are kept as strings in the fixture, and the tests
// assert on them before they trust the dumps.
const std::string kBoard = "Canvas/PlayArea/Sudoku/Board/";
const std::string kPad = "Canvas/PlayArea/Sudoku/Pad/";

// The object name has the column first, the reverse of the arguments: cell(2, 5) is "Cell5-2".
std::string cell(int row, int col) {
    return kBoard + "Cell" + std::to_string(col) + "-" + std::to_string(row);
}

class Game4SudokuAcceptance : public ::testing::Test {
  protected:
    // Returns an empty string on success and the exit code with the output otherwise, so the setup
    // can store the result for a test to report.
    static std::string run(const std::string& args) {
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game4_Sudoku --difficulty 3 --seed 8 " +
                                args + " 2>&1";
        const test_support::CommandRun r = test_support::runCommand(cmd);
        output += r.output;
        return r.code == 0 ? "" : "exit " + std::to_string(r.code) + ": " + r.output;
    }

    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game4-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        firstError = run("--seconds 0.2 --dump first.json");
        const json first = test_support::readJson(dir / "first.json");
        if (first.is_discarded()) return;
        const json& game = object(first, "Game4_Sudoku");
        // A missing key gives an empty string instead of an exception, and the length check below
        // then ends the setup.
        board = game.value("Board", "");
        puzzle = game.value("puzzle", "");
        if (board.size() != 81 || puzzle.size() != 81) return;

        // The first open cell gets a digit its row already has, and a check marks it.
        std::ostringstream script;
        // Actions follow each other 0.05 s apart from 0.3 s on, which keeps a cell's click ahead
        // of its digit.
        double t = 0.3;
        auto at = [&](const std::string& action) {
            script << t << " " << action << "\n";
            t += 0.05;
        };
        // Index 12, for example, is row 1, column 3.
        int first0 = static_cast<int>(puzzle.find('0'));
        wrongRow = first0 / 9;
        wrongCol = first0 % 9;
        // Ends as the last given digit of the row; any given one would break the row's rule in the
        // open cell.
        char repeat = '0';
        for (int c = 0; c < 9; ++c)
            if (puzzle[static_cast<size_t>(wrongRow * 9 + c)] != '0')
                repeat = puzzle[static_cast<size_t>(wrongRow * 9 + c)];
        at("click " + cell(wrongRow, wrongCol));
        at("click " + kPad + "Key" + std::string(1, repeat));
        at("click " + kPad + "Check");
        at("dump checked.json");
        // The wrongly filled cell is still '0' in puzzle, so this loop visits it as well and
        // replaces the repeated digit.
        for (int k = 0; k < 81; ++k) {
            if (puzzle[static_cast<size_t>(k)] != '0') continue;
            at("click " + cell(k / 9, k % 9));
            at("click " + kPad + "Key" + std::string(1, board[static_cast<size_t>(k)]));
        }
        at("dump solved.json");
        // With 54 open cells the last digit is typed at 5.85 s, solved.json is written at 5.90 s
        // and won.json at 8.95 s, just over three seconds after the win.
        t += 3.0;
        at("dump won.json");
        std::ofstream(dir / "win.script") << script.str();
        secondError = run("--script win.script --dump end.json");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    // board and puzzle run row by row, index row * 9 + col, and '0' in puzzle marks an open cell.
    static inline std::string output, firstError, secondError, board, puzzle;
    static inline int wrongRow = 0, wrongCol = 0;
};

TEST_F(Game4SudokuAcceptance, TheFirstRunDumpsAHardPuzzleOfItsGrid) {
    ASSERT_EQ(firstError, "");
    ASSERT_EQ(board.size(), 81u) << output;
    int givens = 0;
    for (size_t k = 0; k < 81; ++k)
        if (puzzle[k] != '0') {
            ++givens;
            // A given digit has to agree with the solution, or filling in board could never
            // complete the puzzle.
            EXPECT_EQ(puzzle[k], board[k]);
        }
    EXPECT_EQ(givens, 27);
}

TEST_F(Game4SudokuAcceptance, ACheckMarksTheRepeatedDigitAndTheEmptyCellsRed) {
    ASSERT_EQ(secondError, "");
    const json d = dump("checked.json");
    // The JSON library compares numbers by value, so these integers also match a colour dumped as
    // 1.0 and 0.0.
    const json red = json::array({1, 0, 0, 1});
    EXPECT_EQ(object(d, cell(wrongRow, wrongCol) + "/Back/Inner/Digit")["color"], red);
    int redCells = 0;
    for (int k = 0; k < 81; ++k)
        redCells += object(d, cell(k / 9, k % 9) + "/Back/Inner/Digit")["color"] == red;
    // 81 cells less 27 givens: the repeated digit and the 53 cells still empty, with no given
    // marked.
    EXPECT_EQ(redCells, 54);
    EXPECT_EQ(sounds(d, "hint"), 1);
    // A failed check leaves the game running, which the rest of the script relies on.
    EXPECT_EQ(object(d, "Game4_Sudoku")["_STOP_GAME"], false);
}

TEST_F(Game4SudokuAcceptance, TheLastDigitWinsAndTheOverlayOpensThreeSecondsLater) {
    ASSERT_EQ(secondError, "");
    const json solved = dump("solved.json");
    const json& game = object(solved, "Game4_Sudoku");
    // The wrong digit is gone too, as the grid on show equals the whole solution.
    EXPECT_EQ(game["shown"], board);
    EXPECT_EQ(game["_STOP_GAME"], true);
    EXPECT_EQ(sounds(solved, "complete"), 1);
    EXPECT_EQ(object(solved, "Overlays/WinLayer")["active"], false);

    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
    // The clock stood still from the win on.
    EXPECT_EQ(object(won, "Game4_Sudoku")["time"], game["time"]);
}

}  // namespace

// Maze from the command line: a first run dumps the easy maze, the test writes a script that
// drags the ball with one finger from the start to the key and on to the exit, and the binary
// plays it to the win overlay.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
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

// Solves the dumped maze itself and lets the binary play the solution. Setup runs the game once
// for the wall flags, the key, the exit and the screen rectangles, searches a way from start to
// key and from key to exit, and writes it as the moves of one finger that stays down throughout. A
// second run with the same seed plays that script, and the tests check the dumps taken at the key,
// outside the exit and after the win. Grid cells are (x, z) pairs until they are turned into
// screen points.
const std::string kMaze = "Canvas/PlayArea/Maze/";

struct Point {
    double x, y;
};

// screenRect holds left, top, width and height in that order, so [10, 20, 30, 40] has its centre
// at (25, 40).
Point centre(const json& o) {
    const json& r = o["screenRect"];
    return {r[0].get<double>() + r[2].get<double>() / 2,
            r[1].get<double>() + r[3].get<double>() / 2};
}

// The screen maze from the controller's dump: cell (x, z) is "z,x"; its flags are the walls
// "N" (top), "S", "E" (right), "W"; the screen shows x growing leftwards.
struct ScreenMaze {
    int width = 0, height = 0;
    std::vector<std::string> flags;  // z * width + x

    // The side is the place of its flag in the cell's text: 0 for N, 1 for S, 2 for E, 3 for W,
    // and '0' there means no wall. Nothing is checked against the bounds, so the caller must pass
    // a cell inside the maze.
    bool open(int x, int z, int side) const {
        return flags[static_cast<size_t>(z * width + x)][static_cast<size_t>(side)] == '0';
    }
    // Breadth-first search, so the way found has the fewest cells. The result leaves out the start
    // and ends with the goal; it is empty both when the goal cannot be reached and when it is the
    // start.
    std::vector<std::pair<int, int>> path(std::pair<int, int> from, std::pair<int, int> to) const {
        // The offsets follow the order of the flags, N, S, E, W. East is x - 1 because x grows
        // leftwards on the screen.
        static const int dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0};
        // Also serves as the list of visited cells; the start is its own predecessor so that the
        // search does not enter it again.
        std::map<std::pair<int, int>, std::pair<int, int>> cameFrom{{from, from}};
        std::deque<std::pair<int, int>> todo{from};
        while (!todo.empty()) {
            const auto c = todo.front();
            todo.pop_front();
            for (int s = 0; s < 4; ++s) {
                const std::pair<int, int> n{c.first + dx[s], c.second + dz[s]};
                if (n.first < 0 || n.first >= width || n.second < 0 || n.second >= height) continue;
                if (!open(c.first, c.second, s) || cameFrom.count(n)) continue;
                cameFrom[n] = c;
                todo.push_back(n);
            }
        }
        std::vector<std::pair<int, int>> out;
        if (!cameFrom.count(to)) return out;
        // Walks back from the goal and puts each cell in front, which leaves the way in playing
        // order.
        for (auto c = to; c != from; c = cameFrom[c]) out.insert(out.begin(), c);
        return out;
    }
};

class Game9MazeAcceptance : public ::testing::Test {
  protected:
    // Adds the output of both runs to the shared text and turns a failing exit code into a message
    // that a test can compare and print. It needs dir to be set.
    static std::string run(const std::string& args) {
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" MINDORA_BINARY
                                "' --headless --scene Game9_Maze --difficulty 1 --seed 5 " +
                                args + " 2>&1";
        const test_support::CommandRun r = test_support::runCommand(cmd);
        output += r.output;
        return r.code == 0 ? "" : "exit " + std::to_string(r.code) + ": " + r.output;
    }

    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-game9-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        firstError = run("--seconds 0.3 --dump first.json");
        const json first = test_support::readJson(dir / "first.json");
        if (first.is_discarded()) return;
        const json& game = object(first, "Game9_Maze");
        maze.width = game.value("width", 0);
        maze.height = game.value("height", 0);
        std::istringstream walls(game.value("walls", ""));
        for (std::string f; walls >> f;) maze.flags.push_back(f);
        // The search indexes the flags without checks, so there must be exactly one entry per
        // cell.
        if (maze.flags.size() != static_cast<size_t>(maze.width * maze.height)) return;
        const std::pair<int, int> start{maze.width - 1, game.value("startRow", 0)};
        // Key columns count from the start side while x counts from the exit side: in a maze 7
        // wide, column 2 is x = 6 - 2 = 4.
        const std::pair<int, int> key{maze.width - 1 - game.value("keyColumn", 0),
                                      game.value("keyRow", 0)};
        const std::pair<int, int> exit{0, game.value("exitRow", 0)};
        auto toKey = maze.path(start, key);
        auto toExit = maze.path(key, exit);
        // An empty way to the key is fine only when the ball already starts on the key's cell.
        if ((toKey.empty() && key != start) || toExit.empty()) return;

        // One finger: down on the ball, through every cell's centre in small steps, out
        // through the exit, up.
        std::ostringstream script;
        double t = 0.4;
        Point at = centre(object(first, kMaze + "Ball"));
        script << t << " touch begin " << at.x << " " << at.y << " 1\n";
        // Six moves of 0.02 s and the pause make 0.27 s for each cell. From x = 100 to 160 the
        // finger passes 110, 120 and so on up to 160, and then at becomes the start of the next
        // slide.
        auto slideTo = [&](Point to) {
            for (int k = 1; k <= 6; ++k) {
                t += 0.02;
                script << t << " touch move " << at.x + (to.x - at.x) * k / 6 << " "
                       << at.y + (to.y - at.y) * k / 6 << " 1\n";
            }
            t += 0.15;  // the ball settles
            at = to;
        };
        auto cellAt = [&](std::pair<int, int> c) {
            // Cells are named row first, so the pair (6, 2) is looked up as "Board/2,6".
            return centre(object(first, kMaze + "Board/" + std::to_string(c.second) + "," +
                                            std::to_string(c.first)));
        };
        for (const auto& c : toKey) slideTo(cellAt(c));
        // The finger is still down here; the same touch goes on to the exit.
        script << t << " dump key.json\n";
        for (const auto& c : toExit) slideTo(cellAt(c));
        slideTo(centre(object(first, kMaze + "OUT")));
        script << t << " touch end " << at.x << " " << at.y << " 1\n";
        script << t << " dump out.json\n";
        // The win falls within the last slide, so an overlay 1.5 s later is open by now, while the
        // dump at t still shows it closed.
        script << t + 1.7 << " dump won.json\n";
        std::ofstream(dir / "win.script") << script.str();
        secondError = run("--script win.script --dump end.json");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static json dump(const std::string& name) { return test_support::readJson(dir / name); }

    static inline fs::path dir;
    static inline std::string output, firstError, secondError;
    static inline ScreenMaze maze;
};

TEST_F(Game9MazeAcceptance, TheFirstRunDumpsTheEasyMaze) {
    ASSERT_EQ(firstError, "");
    EXPECT_EQ(maze.width, 7);
    EXPECT_EQ(maze.height, 6);
    ASSERT_EQ(maze.flags.size(), 42u) << output;
}

TEST_F(Game9MazeAcceptance, TheKeyOpensTheDoor) {
    ASSERT_EQ(secondError, "");
    const json d = dump("key.json");
    // secondError also keeps its initial value when setup stops before the second run, so the dump
    // itself has to be checked.
    ASSERT_FALSE(d.is_discarded()) << output;
    const json& game = object(d, "Game9_Maze");
    EXPECT_EQ(game["DOOR_OPEN"], true);
    EXPECT_EQ(game["_WIN_GAME"], false);
    EXPECT_EQ(sounds(d, "correct"), 1);
    EXPECT_EQ(object(d, kMaze + "KEY")["active"], false);
    EXPECT_EQ(object(d, kMaze + "OUT/arrow")["active"], true);
}

TEST_F(Game9MazeAcceptance, TheExitWinsAndTheOverlayOpensOneAndAHalfSecondsLater) {
    ASSERT_EQ(secondError, "");
    const json out = dump("out.json");
    EXPECT_EQ(object(out, "Game9_Maze")["_WIN_GAME"], true);
    EXPECT_EQ(object(out, "Game9_Maze")["_STOP_GAME"], true);
    EXPECT_EQ(sounds(out, "complete"), 1);
    EXPECT_EQ(object(out, "Overlays/WinLayer")["active"], false);
    const json won = dump("won.json");
    EXPECT_EQ(object(won, "Overlays/WinLayer")["active"], true);
    EXPECT_EQ(sounds(won, "win"), 1);
}

}  // namespace

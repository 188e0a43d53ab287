// Word search from the command line: a first run picks a category and dumps the board; a second
// run with the same seed drags every word from the placements it read and ends on "Complete!".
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

// Plays a word search in two runs of the binary that share a seed, because the second script can
// only be written once the board is known. The first run's dump gives the screen centre of each
// letter cell and the placement of each word. The test turns every placement into a press, a drag
// and a release, appends them to the original script, and replays the lot. Sharing the seed and
// the opening steps is what makes the coordinates valid in the second run.
const std::string kGrid = "Canvas/PlayArea/Pages/GameScreen/Content/Grid/Letters/grid_container/";

// A bad exit code is recorded without stopping the test, so callers still have to check that the
// dump they need can be read.
std::string run(const fs::path& dir, const std::string& script) {
    const std::string cmd = "cd '" + dir.string() +
                            "' && '" MINDORA_BINARY
                            "' --headless --scene Game2_WordSearch --difficulty 1 --seed 5"
                            " --script '" +
                            script + "' --dump end.json 2>&1";
    const test_support::CommandRun r = test_support::runCommand(cmd);
    EXPECT_EQ(r.code, 0) << r.output;
    return r.output;
}

TEST(Game2WordSearchAcceptance, EveryWordDraggedFromTheDumpCompletesTheCategory) {
    const fs::path dir =
        fs::temp_directory_path() / ("mindora-game2-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    run(dir, GAME2_SCRIPT);
    const json board = test_support::readJson(dir / "board.json");
    ASSERT_FALSE(board.is_discarded());
    const json& controller = object(board, "Game2_WordSearch");
    ASSERT_EQ(controller["ActiveBoardState"], 2);
    const int columns =
        object(board, "Canvas/PlayArea/Pages/GameScreen/Content/Grid/Letters")["columns"];
    // The cells, row by row, under the grid container.
    std::vector<std::pair<double, double>> centres;
    for (const json& o : board["objects"]) {
        const std::string path = o["path"];
        // Keeps direct children of the container: the path must start with kGrid and hold no
        // further slash, which drops objects nested inside a cell.
        if (path.rfind(kGrid, 0) != 0 || path.find('/', kGrid.size()) != std::string::npos)
            continue;
        // An inactive child would shift the index of the cells after it, and row * columns + col
        // would point at the wrong letter.
        if (!o["activeInHierarchy"].get<bool>()) continue;
        const json& r = o["screenRect"];
        centres.emplace_back(r[0].get<double>() + r[2].get<double>() / 2,
                             r[1].get<double>() + r[3].get<double>() / 2);
    }
    // The board is square, and this count guards the indexing below.
    ASSERT_EQ(static_cast<int>(centres.size()), columns * columns);

    // "word@row-col/dr,dc;..." in the controller's dump.
    std::ifstream in(GAME2_SCRIPT);
    // The new script begins with the first one's steps, so the second run reaches the same board
    // before the drags start.
    std::stringstream script;
    script << in.rdbuf();
    std::stringstream placements(controller["wordPlacements"].get<std::string>());
    std::string item;
    double t = 4.0;
    int words = 0;
    while (std::getline(placements, item, ';')) {
        // The dash is searched from '@' on and is the first one there, so a negative step does no
        // harm. In "cat@2-3/-1,1" the row is 2, the column 3 and the step -1,1.
        const size_t at = item.find('@'), dash = item.find('-', at), slash = item.find('/'),
                     comma = item.find(',', slash);
        const int length = static_cast<int>(item.substr(0, at).size());  // ASCII in English
        const int row = std::stoi(item.substr(at + 1, dash - at - 1));
        const int col = std::stoi(item.substr(dash + 1, slash - dash - 1));
        const int dr = std::stoi(item.substr(slash + 1, comma - slash - 1));
        const int dc = std::stoi(item.substr(comma + 1));
        const auto a = centres[static_cast<size_t>(row * columns + col)];
        // The last letter lies length - 1 steps from the first. With 8 columns, that "cat" starts
        // at index 19 and ends at row 0, column 5, index 5.
        const auto b = centres[static_cast<size_t>((row + (length - 1) * dr) * columns + col +
                                                   (length - 1) * dc)];
        script << t << " press " << a.first << " " << a.second << "\n"
               << t + 0.1 << " drag " << b.first << " " << b.second << "\n"
               << t + 0.2 << " release " << b.first << " " << b.second << "\n";
        // The first word is pressed at 4.0, dragged at 4.1 and released at 4.2; the next starts at
        // 4.5.
        t += 0.5;
        ++words;
    }
    // An empty placement string would give no drags and must not count as a solved board.
    ASSERT_GT(words, 0);
    script << t + 1 << " dump done.json\n";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // binary reads it.
    std::ofstream(dir / "win.script") << script.str();
    run(dir, (dir / "win.script").string());

    const json done = test_support::readJson(dir / "done.json");
    ASSERT_FALSE(done.is_discarded());
    EXPECT_EQ(object(done, "Game2_WordSearch")["ActiveBoardState"], 3);
    EXPECT_EQ(object(done, "Game2_WordSearch")["FoundWords"], words);
    EXPECT_EQ(object(done,
                     "Canvas/PlayArea/Pages/GameScreen/Content/CompletePopup/UIContainer/TitleBox/"
                     "Title")["text"],
              "Complete!");
    EXPECT_EQ(object(done, "Canvas/PlayArea/Pages/GameScreen/Content/CompletePopup")["IsDisplayed"],
              true);
    int complete = 0;
    for (const json& s : done["sounds"]) complete += s["clip"] == "complete";
    EXPECT_EQ(complete, 1);
    fs::remove_all(dir);
}

}  // namespace

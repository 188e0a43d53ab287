// A week of play from the command line: the script moves the wall clock between rounds, the
// rounds reach the statistics file, and the parents' "Play" page shows them by day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ParentWeekAcceptance, AScriptedWeekReachesTheFileAndThePlayPage) {
    const fs::path dir = fs::temp_directory_path() / ("mindora-week-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"GDPR_ACCEPTED": 1, "FIRST_TIME": 0})";
    const std::string cmd = "cd '" + dir.string() +
                            "' && '" MINDORA_BINARY
                            "' --headless --scene Game5_Memory --difficulty 1 --seed 11"
                            " --data-dir data --script '" WEEK_SCRIPT "' 2>&1";
    const test_support::CommandRun run = test_support::runCommand(cmd);
    ASSERT_EQ(run.code, 0) << run.output;

    // The file: a start and an end per round, a day apart where the script moved the clock.
    std::ifstream file(dir / "data" / "analytics.jsonl");
    std::vector<json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
    struct Expect {
        const char* event;
        const char* value;
        int game;
    } expected[] = {{"play_start", "Game5_Memory", 5}, {"play_end", "win", 5},
                    {"play_start", "Game9_Maze", 9},   {"play_end", "left", 9},
                    {"play_start", "Game5_Memory", 5}, {"play_end", "left", 5}};
    ASSERT_EQ(lines.size(), std::size(expected)) << run.output;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].dump());
        EXPECT_EQ(lines[i]["event"], expected[i].event);
        EXPECT_EQ(lines[i]["value"], expected[i].value);
        EXPECT_EQ(lines[i]["game"], expected[i].game);
        EXPECT_EQ(lines[i]["difficulty"], 1);
    }
    const double day = 86'400'000;
    EXPECT_NEAR(lines[2]["time"].get<double>() - lines[1]["time"].get<double>(), 2 * day, 10'000);
    EXPECT_NEAR(lines[1]["seconds"].get<double>(), 10, 1) << "the win overlay a second after";
    EXPECT_NEAR(lines[3]["seconds"].get<double>(), 20, 0.5);
    EXPECT_NEAR(lines[5]["seconds"].get<double>(), 30, 0.5);

    // The page: the round six days ago, the maze four days ago, today's half minute.
    const json dump = test_support::readJson(dir / "week.json");
    ASSERT_FALSE(dump.is_discarded());
    json page;
    for (const json& o : dump["objects"])
        if (o["path"] == "Canvas/PlayPage") page = o;
    ASSERT_TRUE(page.is_object());
    EXPECT_EQ(page["statisticsOn"], true);
    std::vector<double> minutes;
    std::string text = page["minutesPerDay"];
    for (size_t at = 0; at < text.size();) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        minutes.push_back(std::stod(text.substr(at, comma - at)));
        at = comma + 1;
    }
    ASSERT_EQ(minutes.size(), 7u) << text;
    EXPECT_GT(minutes[0], 0.1);
    EXPECT_NEAR(minutes[2], 20.0 / 60, 0.06);
    EXPECT_NEAR(minutes[6], 0.5, 0.06);
    for (size_t i : {1, 3, 4, 5}) EXPECT_EQ(minutes[i], 0) << i;
    fs::remove_all(dir);
}

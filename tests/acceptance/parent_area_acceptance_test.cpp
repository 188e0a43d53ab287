// The parent area from the command line: on a first run the script closes the difficulty screen,
// holds the parents' gate, declines consent and goes back; the dumps show the stored answer,
// nothing recorded before it, and the events an older version kept are gone after the "no".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ParentAreaAcceptance, HoldingTheGateOpensTheParentAreaAndDeclinedConsentIsStored) {
    const fs::path dir =
        fs::temp_directory_path() / ("mindora-parent-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // What an older version appended before anyone was asked: a "no" must remove it.
    {
        std::ofstream old(dir / "data" / "analytics.jsonl");
        for (const char* e : {"diff_1", "MD_parentalScreen", "MD_Game5_Memory", "diff_2"})
            old << R"({"time": 1700000000000, "event": ")" << e << R"(", "parameter": "level", )"
                << R"("value": ")" << e << "\"}\n";
    }
    const std::string cmd = "cd '" + dir.string() +
                            "' && '" MINDORA_BINARY
                            "' --headless --data-dir data --script '" PARENT_SCRIPT "' 2>&1";
    const test_support::CommandRun run = test_support::runCommand(cmd);
    ASSERT_EQ(run.code, 0) << run.output;

    auto read = [&](const char* name) { return test_support::readJson(dir / name); };
    const json inside = read("in-parent-area.json");
    ASSERT_FALSE(inside.is_discarded());
    EXPECT_EQ(inside["scene"], "ParentalScreen");
    EXPECT_FALSE(inside["settings"].contains("GDPR_ACCEPTED")) << "not answered yet";
    bool asked = false;
    for (const json& l : inside["log"]) asked |= l["text"] == "GDPR_ACCEPTED 2";
    EXPECT_TRUE(asked);
    // Nothing is recorded while the question is unanswered.
    EXPECT_TRUE(inside["analytics"].empty()) << inside["analytics"].dump();

    const json back = read("back.json");
    ASSERT_FALSE(back.is_discarded());
    EXPECT_EQ(back["scene"], "MainMenu");
    EXPECT_EQ(back["settings"]["GDPR_ACCEPTED"], 0);
    EXPECT_TRUE(back["analytics"].empty());
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics.jsonl")) << "declining removes the old events";
    fs::remove_all(dir);
}

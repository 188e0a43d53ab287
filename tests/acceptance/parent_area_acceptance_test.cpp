// The parent area from the command line: on a first run the script closes the difficulty screen,
// holds the parents' gate, declines consent and goes back; the dumps show the stored answer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ParentAreaAcceptance, HoldingTheGateOpensTheParentAreaAndDeclinedConsentIsStored) {
    const fs::path dir =
        fs::temp_directory_path() / ("mindora-parent-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = "cd '" + dir.string() +
                            "' && '" MINDORA_BINARY
                            "' --headless --data-dir data --script '" PARENT_SCRIPT "' 2>&1";
    std::string output;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        return json::parse(in, nullptr, false);
    };
    const json inside = read("in-parent-area.json");
    ASSERT_FALSE(inside.is_discarded());
    EXPECT_EQ(inside["scene"], "ParentalScreen");
    EXPECT_FALSE(inside["settings"].contains("GDPR_ACCEPTED")) << "not answered yet";
    bool asked = false;
    for (const json& l : inside["log"]) asked |= l["text"] == "GDPR_ACCEPTED 2";
    EXPECT_TRUE(asked);
    bool gateEvent = false;
    for (const json& e : inside["analytics"]) gateEvent |= e["event"] == "MD_parentalScreen";
    EXPECT_TRUE(gateEvent);

    const json back = read("back.json");
    ASSERT_FALSE(back.is_discarded());
    EXPECT_EQ(back["scene"], "MainMenu");
    EXPECT_EQ(back["settings"]["GDPR_ACCEPTED"], 0);
    fs::remove_all(dir);
}

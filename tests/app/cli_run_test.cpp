// The game binary run headless from the command line: a script played to a dump, and bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using RunResult = test_support::CommandRun;
using test_support::readJson;

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

RunResult mindora(const std::string& args) {
    return test_support::runCommand(quoted(MINDORA_BINARY) + " " + args + " 2>&1");
}

const json* object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

class CliRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mindora-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(CliRunTest, AScriptPlaysTheStandInGameToTheWinOverlayAndBack) {
    // Four answers fill the brain meter; the overlay opens a second after the last one and
    // shows its menu 5 s later.
    const std::string answers =
        "0.5 click Canvas/Answer\n"
        "3.5 click Canvas/Answer\n"
        "6.5 click Canvas/Answer\n"
        "9.5 click Canvas/Answer\n";
    const std::string common =
        "--headless --scene OverlayPreview --language 3 --difficulty 2 "
        "--seed 7 --data-dir " +
        quoted((dir / "data").string());
    const fs::path first =
        write("first.txt", answers + "15 dump " + (dir / "open.json").string() + "\n18.5 dump " +
                               (dir / "menu.json").string() + "\n");
    const RunResult r1 = mindora(common + " --script " + quoted(first.string()));
    ASSERT_EQ(r1.code, 0) << r1.output;

    const json open = readJson(dir / "open.json");
    ASSERT_FALSE(open.is_discarded());
    EXPECT_EQ(open["scene"], "OverlayPreview");
    EXPECT_NEAR(open["time"].get<double>(), 15.0, 0.02);
    const json* text = object(open, "Overlays/WinLayer/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["text"], "BEM FEITO!");
    EXPECT_EQ((*text)["activeInHierarchy"], true);
    const json* game = object(open, "Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ((*game)["answers"], 4);
    EXPECT_EQ((*game)["brain"], 1.0);
    // Each answer taps (buttons answer a tap by default), then the overlay cheers once.
    ASSERT_EQ(open["sounds"].size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(open["sounds"][i]["clip"], "tap");
        EXPECT_EQ(open["sounds"][i]["source"], "Canvas/Answer");
    }
    EXPECT_EQ(open["sounds"][4]["clip"], "win");
    EXPECT_EQ(open["sounds"][4]["source"], "Overlays/WinLayer");
    EXPECT_EQ(open["settings"]["LANGUAGE"], 3);
    EXPECT_EQ(open["settings"]["DIFICULTAD"], 2);

    // The dumped screen rectangle is where a script presses.
    const json menu = readJson(dir / "menu.json");  // kept: `cont` points into it
    const json* cont = object(menu, "Overlays/WinLayer/Menu/Continue");
    ASSERT_NE(cont, nullptr);
    ASSERT_EQ((*cont)["activeInHierarchy"], true);
    const json& box = (*cont)["screenRect"];
    const std::string at = std::to_string(box[0].get<double>() + box[2].get<double>() / 2) + " " +
                           std::to_string(box[1].get<double>() + box[3].get<double>() / 2);
    const fs::path second =
        write("second.txt", answers + "18.5 press " + at + "\n18.6 release " + at + "\n");
    const RunResult r2 = mindora(common + " --script " + quoted(second.string()) + " --dump " +
                                 quoted((dir / "end.json").string()));
    ASSERT_EQ(r2.code, 0) << r2.output;

    const json end = readJson(dir / "end.json");
    ASSERT_FALSE(end.is_discarded());
    EXPECT_EQ(end["scene"], "OverlayPreview");
    EXPECT_EQ((*object(end, "Game"))["answers"], 0) << "continue starts the game over";
    EXPECT_EQ((*object(end, "Overlays/WinLayer"))["active"], false);
    bool advertShown = false;
    for (const json& l : end["log"]) advertShown |= l["text"] == "*** ShowIntestitial";
    EXPECT_TRUE(advertShown);
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.json"));
}

TEST_F(CliRunTest, BadInputEndsWithAClearMessageAndItsExitCode) {
    struct Case {
        std::string script;  // empty: no script
        std::string args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"0.5 click Canvas/Answer\n1 jump 3 4\n", "", 2, "line 2"},
        {"0.5 press 10\n", "", 2, "line 1"},
        {"0.5 click Canvas/Nothing\n", "", 1, "no UI object \"Canvas/Nothing\""},
        {"0.5 click Overlays/WinLayer/Menu/Exit\n", "", 1, "is not active"},
        {"0.5 load Nowhere\n", "", 1, "no scene \"Nowhere\""},
        {"", "--scene Nowhere", 1, "Nowhere"},
        {"", "--language 5", 2, "--language needs 1, 2 or 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + c.args);
        std::string args = "--headless --scene OverlayPreview --frames 2 ";
        if (!c.script.empty())
            args = "--headless --scene OverlayPreview --script " +
                   quoted(write("s.txt", c.script).string()) + " ";
        const RunResult r = mindora(args + c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace

// The monkey from the command line: the scene list comes from the registry, a seed replays a
// run exactly, and the summary says what happened.
TEST(CliMonkeyTest, ListsScenesAndReplaysASeededRun) {
    const RunResult list = mindora("--list-scenes");
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.output.find("MainMenu\n"), std::string::npos) << list.output;

    auto summary = [](const std::string& out) {
        std::string lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("monkey:", 0) == 0 && l.find("memory") == std::string::npos)
                lines += l + "\n";
        return lines;
    };
    const RunResult a = mindora("--headless --monkey 150 --seed 9");
    const RunResult b = mindora("--headless --monkey 150 --seed 9");
    ASSERT_EQ(a.code, 0) << a.output;
    EXPECT_NE(a.output.find("monkey: 150 events"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("0 error lines"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("peak memory"), std::string::npos) << a.output;
    EXPECT_EQ(summary(a.output), summary(b.output));
    EXPECT_EQ(mindora("--monkey 10").code, 2) << "the monkey plays headless only";
}

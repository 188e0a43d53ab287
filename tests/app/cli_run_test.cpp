// The game binary run headless from the command line: a script played to a dump, and bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Wraps text in single quotes so the shell passes it on as one word, with spaces and characters
// such as $ left alone. Nothing escapes a quote inside the text, so callers must pass text without
// one.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs the binary through the shell and folds standard error into the captured output, so a test
// can look for a message wherever it was printed. The arguments reach the shell as they are: a
// path among them must go through quoted() first.
RunResult mindora(const std::string& args) {
    return test_support::runCommand(quoted(MINDORA_BINARY) + " " + args + " 2>&1");
}

// Returns the first object whose path matches exactly, or null when there is none. The pointer
// leads into the dump passed in, so that dump must be a named variable that outlives it, never a
// temporary.
const json* object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// Gives each test its own scratch folder. Process id and test name are both in the folder's name,
// so tests running at the same time, in one build or several, do not share files.
class CliRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mindora-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids come round again, so
        // leftovers are cleared before the folder is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Puts a file in the scratch folder and returns its full path. The temporary stream closes at
    // the end of its statement, so the text is on disk before the binary starts. A name with a
    // subfolder needs that subfolder to exist already.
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
    // Both runs share these options. The same seed and the same answers bring the second run to
    // the state whose button position the first run dumped.
    const std::string common =
        "--headless --scene OverlayPreview --language 3 --difficulty 2 "
        "--seed 7 --data-dir " +
        quoted((dir / "data").string());
    // The last answer at 9.5 s opens the overlay at 10.5 s and its menu at 15.5 s. The dump at 15
    // s therefore sees the overlay without the menu, and the one at 18.5 s sees both.
    const fs::path first =
        write("first.txt", answers + "15 dump " + (dir / "open.json").string() + "\n18.5 dump " +
                               (dir / "menu.json").string() + "\n");
    const RunResult r1 = mindora(common + " --script " + quoted(first.string()));
    ASSERT_EQ(r1.code, 0) << r1.output;

    const json open = readJson(dir / "open.json");
    ASSERT_FALSE(open.is_discarded());
    EXPECT_EQ(open["scene"], "OverlayPreview");
    // The tolerance is a little more than one frame, as a dump can only happen on a frame and the
    // default frame lasts 1/60 s, about 0.017 s.
    EXPECT_NEAR(open["time"].get<double>(), 15.0, 0.02);
    const json* text = object(open, "Overlays/WinLayer/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["text"], "BEM FEITO!");
    EXPECT_EQ((*text)["activeInHierarchy"], true);
    const json* game = object(open, "Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ((*game)["answers"], 4);
    EXPECT_EQ((*game)["brain"], 1.0);
    // Each answer taps (buttons answer a tap by default), then the overlay cheers once and,
    // with a voice bank, praises in the session's language.
    const bool voiced = fs::exists(fs::path(MINDORA_BINARY).parent_path().parent_path() /
                                   "assets" / "voice" / "pt" / "index.tsv");
    // Four taps and one cheer make 5, and a spoken line makes 6. The count is an ASSERT because
    // the checks below index a const array, where going past the end is undefined.
    ASSERT_EQ(open["sounds"].size(), voiced ? 6u : 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(open["sounds"][i]["clip"], "tap");
        EXPECT_EQ(open["sounds"][i]["source"], "Canvas/Answer");
    }
    EXPECT_EQ(open["sounds"][4]["clip"], "win");
    EXPECT_EQ(open["sounds"][4]["source"], "Overlays/WinLayer");
    if (voiced) {
        EXPECT_TRUE(open["sounds"][5]["clip"].get<std::string>().starts_with("voice/pt/praise"));
    }
    // Language and difficulty given on the command line must show up in the settings under these
    // keys.
    EXPECT_EQ(open["settings"]["LANGUAGE"], 3);
    EXPECT_EQ(open["settings"]["DIFICULTAD"], 2);

    // The dumped screen rectangle is where a script presses.
    const json menu = readJson(dir / "menu.json");  // kept: `cont` points into it
    const json* cont = object(menu, "Overlays/WinLayer/Menu/Continue");
    ASSERT_NE(cont, nullptr);
    ASSERT_EQ((*cont)["activeInHierarchy"], true);
    // The rectangle is read as x, y, width, height, and the press goes to its centre: [600, 300,
    // 80, 40] would give "640.000000 320.000000".
    const json& box = (*cont)["screenRect"];
    const std::string at = std::to_string(box[0].get<double>() + box[2].get<double>() / 2) + " " +
                           std::to_string(box[1].get<double>() + box[3].get<double>() / 2);
    // Pressing at 18.5 s matches the moment of the menu dump, when the button was active. The
    // release 0.1 s later at the same point completes the click.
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
    // The line may sit anywhere in the log, so all of it is scanned, and |= keeps an early match
    // from being undone by later lines. The text is compared whole, spelling included.
    bool advertShown = false;
    for (const json& l : end["log"]) advertShown |= l["text"] == "*** ShowIntestitial";
    EXPECT_TRUE(advertShown);
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.json"));
}

// Each row runs the binary once and checks both the exit code and a piece of the message. In these
// rows 2 means an option or script was refused, 1 means a scene or object could not be used, and 0
// means the game carried on without its settings file.
TEST_F(CliRunTest, BadInputEndsWithAClearMessageAndItsExitCode) {
    struct Case {
        std::string script;  // empty: no script
        std::string args;
        int code;
        std::string says;
    };
    // What is not a regular file where a file is expected.
    fs::create_directories(dir / "a-folder");
    fs::create_directories(dir / "folder-data" / "settings.json");
    fs::create_directories(dir / "fifo-data");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here, so a plain open at the start would never return.
    ASSERT_EQ(::mkfifo((dir / "fifo-data" / "settings.json").c_str(), 0644), 0);
    const std::string folder = quoted((dir / "a-folder").string());
    const Case cases[] = {
        {"0.5 click Canvas/Answer\n1 jump 3 4\n", "", 2, "line 2"},
        {"0.5 press 10\n", "", 2, "line 1"},
        {"0.5 click Canvas/Nothing\n", "", 1, "no UI object \"Canvas/Nothing\""},
        {"0.5 click Overlays/WinLayer/Menu/Exit\n", "", 1, "is not active"},
        {"0.5 load Nowhere\n", "", 1, "no scene \"Nowhere\""},
        {"", "--scene Nowhere", 1, "Nowhere"},
        {"", "--language 5", 2, "--language needs 1, 2 or 3"},
        {"", "--script " + folder, 2, "a-folder is a folder, not a file"},
        {"", "--script " + quoted((dir / "none.txt").string()), 2, "none.txt does not exist"},
        {"", "--dump " + folder, 2, "--dump " + (dir / "a-folder").string() + " is a folder"},
        {"", "--seconds 1e300", 2, "--seconds needs a number of seconds from 0 to 3600"},
        {"", "--dt 1e-300", 2, "--dt needs a frame time in seconds from 0.001 to 1"},
        {"1e300 click Canvas/Answer\n", "", 2, "line 1: expected a time in seconds"},
        // The game goes on in memory, saying why; a FIFO must not hang the start.
        {"", "--data-dir " + quoted((dir / "folder-data").string()), 0,
         "settings.json is a folder, not a file; settings are kept in memory only"},
        {"", "--data-dir " + quoted((dir / "fifo-data").string()), 0,
         "settings.json is a FIFO, not a regular file; settings are kept in memory only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + c.args);
        // Two frames are enough to start up and stop, which matters for the rows expected to
        // succeed: without a length they would have no set end.
        std::string args = "--headless --scene OverlayPreview --frames 2 ";
        // --frames and --seconds refuse each other with a message of their own, which would hide
        // the range error under test. The --script rows go without --frames as well.
        if (c.args.starts_with("--seconds") || c.args.starts_with("--script"))
            args = "--headless --scene OverlayPreview ";
        if (!c.script.empty())
            args = "--headless --scene OverlayPreview --script " +
                   quoted(write("s.txt", c.script).string()) + " ";
        const RunResult r = mindora(args + c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(CliRunTest, TheDumpGoesToStandardOutputOrThroughALink) {
    // These commands are built by hand because mindora() merges standard error into the output,
    // and log lines would then break the JSON.
    const std::string run =
        quoted(MINDORA_BINARY) + " --headless --scene OverlayPreview --frames 2";
    // "-" for a pipe into jq: standard output holds the JSON alone, log lines go to stderr.
    const RunResult piped = test_support::runCommand(run + " --dump - 2>/dev/null");
    ASSERT_EQ(piped.code, 0);
    // With exceptions off, bad JSON gives a discarded value, so the check below fails and prints
    // the start of the output instead of throwing.
    const json doc = json::parse(piped.output, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << piped.output.substr(0, 200);
    EXPECT_EQ(doc["scene"], "OverlayPreview");
    const RunResult devStdout = test_support::runCommand(run + " --dump /dev/stdout 2>/dev/null");
    ASSERT_EQ(devStdout.code, 0);
    EXPECT_TRUE(json::parse(devStdout.output, nullptr, false).is_object());

    // A link is followed: the file it names is replaced and the link stays a link.
    fs::create_directories(dir / "dumps");
    // The old content is not JSON, so finding a scene in this file afterwards proves that the dump
    // reached it through the link.
    write("dumps/real.json", "old");
    fs::create_symlink(dir / "dumps" / "real.json", dir / "end.json");
    const RunResult linked = mindora("--headless --scene OverlayPreview --frames 2 --dump " +
                                     quoted((dir / "end.json").string()));
    ASSERT_EQ(linked.code, 0) << linked.output;
    EXPECT_TRUE(fs::is_symlink(dir / "end.json"));
    EXPECT_EQ(readJson(dir / "dumps" / "real.json")["scene"], "OverlayPreview");
}

TEST_F(CliRunTest, ADamagedSettingsFileKeepsTheParentsChoices) {
    // A trailing comma used to cost the language, the difficulty and the consent answer.
    fs::create_directories(dir / "data");
    // The comma before the closing brace makes this invalid JSON, so a strict parse would yield
    // none of the four values.
    write("data/settings.json",
          R"({"LANGUAGE": 2, "DIFICULTAD": 3, "FIRST_TIME": 0, "GDPR_ACCEPTED": 1,})");
    const RunResult r =
        mindora("--headless --frames 2 --data-dir " + quoted((dir / "data").string()) + " --dump " +
                quoted((dir / "end.json").string()));
    ASSERT_EQ(r.code, 0) << r.output;
    const json settings = readJson(dir / "data" / "settings.json");
    EXPECT_EQ(settings["LANGUAGE"], 2);
    EXPECT_EQ(settings["DIFICULTAD"], 3);
    EXPECT_EQ(settings["FIRST_TIME"], 0);
    EXPECT_EQ(settings["GDPR_ACCEPTED"], 1);
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.json.bad"));
    const json end = readJson(dir / "end.json");
    const json* difficulty = object(end, "Canvas/DifficultyScreen");
    // If the screen is not in the dump, a null JSON value is compared with false. The two differ,
    // so the test fails without following a null pointer.
    EXPECT_EQ(difficulty ? (*difficulty)["activeInHierarchy"] : json(), false)
        << "the first-run screen stays closed";
}

}  // namespace

// The monkey from the command line: the scene list comes from the registry, a seed replays a
// run exactly, and the summary says what happened.
TEST(CliMonkeyTest, ListsScenesAndReplaysASeededRun) {
    const RunResult list = mindora("--list-scenes");
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.output.find("MainMenu\n"), std::string::npos) << list.output;

    // Keeps the lines that start with "monkey:" and drops those about memory, since memory use can
    // differ between two runs that play identically.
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
    // Without --headless the option is refused with code 2, as other bad command lines are.
    EXPECT_EQ(mindora("--monkey 10").code, 2) << "the monkey plays headless only";
}

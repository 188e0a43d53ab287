// Script parsing, the headless dump and the runner's temporary data folder.
// folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/testing/dump.h"
#include "engine/testing/scene_runner.h"
#include "engine/testing/script.h"

using namespace engine;

// Covers the script parser, the JSON dump of a world, and a runner whose temporary folder cannot
// be made. The script tests hand text to parseScript, which gives back a time-ordered list of
// actions or an empty result with an error that names the line. The dump tests register a scene,
// load it through a SceneRunner and parse the dumped text again, so they check what a reader of
// the dump would see. A scene has to be registered before the runner loads it by name.
TEST(ScriptTest, ParsesEveryActionInTimeOrder) {
    // The release line ends in a carriage return and the last line has no newline; both must still
    // parse.
    const char* text =
        "# a comment\n"
        "1.5 click Board/Card[3]/Tapa\n"
        "0.25 press 10 20\n"
        "0.5 drag 11.5 21\n"
        "\n"
        "0.75 release 12 22\r\n"
        "2 touch begin 100 200 1\n"
        "2 touch move 110 200 1\n"
        "2.5 touch end 110 200 1\n"
        "3 screenshot out/menu.png\n"
        "3 dump out/dump.json\n"
        "4 load MainMenu\n"
        "4.5 key Escape\n"
        "4.75 resize 1024 768\n"
        "5 click Maze/Maze Cell 0, 0";
    std::string error;
    auto actions = parseScript(text, error);
    ASSERT_TRUE(actions) << error;
    // Fifteen lines of text, less the comment and the blank one, leave 13 actions.
    ASSERT_EQ(actions->size(), 13u);
    using K = ScriptAction::Kind;
    // The click at 1.5 is written first but comes fourth, after 0.25, 0.5 and 0.75. Actions with
    // equal times keep their written order: begin before move at 2, screenshot before dump at 3.
    const K kinds[] = {K::Press,     K::Drag,     K::Release,    K::Click, K::TouchBegin,
                       K::TouchMove, K::TouchEnd, K::Screenshot, K::Dump,  K::Load,
                       K::Key,       K::Resize,   K::Click};
    for (size_t i = 0; i < actions->size(); ++i) EXPECT_EQ((*actions)[i].kind, kinds[i]) << i;
    EXPECT_EQ((*actions)[3].text, "Board/Card[3]/Tapa");
    // The line number is that of the text, with the comment counted, so sorting does not change
    // it.
    EXPECT_EQ((*actions)[3].line, 2);
    EXPECT_EQ((*actions)[1].point, (Vec2{11.5f, 21}));
    EXPECT_EQ((*actions)[4].finger, 1);
    EXPECT_EQ((*actions)[10].text, "Escape");
    EXPECT_EQ((*actions)[11].point, (Vec2{1024, 768}));
    EXPECT_EQ((*actions)[12].text, "Maze/Maze Cell 0, 0") << "paths may hold spaces";
}

// A file that an editor saved with a UTF-8 byte-order mark reads as without one (it was refused
// at line 1); the largest screen a resize may ask for is 4096 a side.
TEST(ScriptTest, AByteOrderMarkAtTheStartIsSkipped) {
    // The mark is a literal of its own because a hex escape takes in every hex digit that follows:
    // "\xBF0" would be read as one escape. The second text checks that a comment right behind the
    // mark is still seen as a comment.
    const char* texts[] = {"\xEF\xBB\xBF" "0.5 click A\n1 resize 4096 4096",
                           "\xEF\xBB\xBF" "# a comment\n0.5 click A\n1 resize 4096 4096"};
    for (const char* text : texts) {
        std::string error;
        const auto actions = parseScript(text, error);
        ASSERT_TRUE(actions) << error;
        ASSERT_EQ(actions->size(), 2u);
        EXPECT_EQ((*actions)[0].text, "A");
        EXPECT_EQ((*actions)[1].point, (Vec2{4096, 4096}));
    }
}

TEST(ScriptTest, ClockStepsMoveTheWallClockBySignedDaysHoursMinutesOrSeconds) {
    // A day is 24 * 60 * 60 * 1000 = 86,400,000 ms. The sign is required even for a zero step, and
    // a step of 1000 days is accepted where the bad lines below have 1001 refused.
    const std::pair<const char*, double> cases[] = {
        {"1 clock +1d", 86'400'000}, {"1 clock -2h", -7'200'000}, {"1 clock +30m", 1'800'000},
        {"1 clock +1.5s", 1'500},    {"1 clock +0d", 0},          {"1 clock -1000d", -8.64e10},
    };
    for (auto [text, ms] : cases) {
        std::string error;
        const auto actions = parseScript(text, error);
        ASSERT_TRUE(actions) << text << ": " << error;
        ASSERT_EQ(actions->size(), 1u);
        EXPECT_EQ((*actions)[0].kind, ScriptAction::Kind::Clock);
        EXPECT_DOUBLE_EQ((*actions)[0].milliseconds, ms) << text;
    }
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 click A\nsoon click B", "line 2: expected a time"},
        {"-1 click A", "line 1: expected a time"},
        {"1 press 10", "line 1: press needs X Y"},
        {"1 touch begin 1 2", "line 1: touch begin needs X Y FINGER"},
        {"1 touch wiggle 1 2 3", "line 1: touch needs begin"},
        {"\n\n1 jump 1 2", "line 3: unknown action \"jump\""},
        {"1 click", "line 1: click needs an object path"},
        {"1 press 1 2 3", "line 1: press needs X Y"},
        {"1 key", "line 1: key needs one key name"},
        {"1 key escape twice", "line 1: key needs one key name"},
        {"1 key space", "line 1: unknown key \"space\""},
        {"1 resize 1024", "line 1: resize needs W H"},
        {"1 resize 0 768", "line 1: resize needs W H"},
        {"1 resize 4097 768", "line 1: resize needs W H in pixels (1 to 4096)"},
        {"1 resize 1024 7000", "line 1: resize needs W H in pixels (1 to 4096)"},
        {"1 click A\n\xEF\xBB\xBF" "2 click B", "line 2: expected a time"},
        {"1 clock 1d", "line 1: clock needs a step"},
        {"1 clock +1w", "line 1: clock needs a step"},
        {"1 clock +d", "line 1: clock needs a step"},
        {"1 clock +1001d", "line 1: clock needs a step"},
        {"1 clock +nand", "line 1: clock needs a step"},
        {"1 clock +1d +1h", "line 1: clock needs a step"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        // One bad line refuses the whole script, even when the line before it is good.
        EXPECT_FALSE(parseScript(text, error)) << text;
        // With a start position of 0, rfind can match only at the beginning, so the expected text
        // is a prefix and the rest of the message is free.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

namespace {
// Its fixed values give the dump something known to show; describeFields puts them straight into
// the object's own entry, beside its path.
class Counter : public Component {
  public:
    int count = 3;
    bool locked = true;
    void describeFields(Description& d) const override {
        d.add("count", count);
        d.add("STOP_GAME", locked);
    }
};
}  // namespace

TEST(DumpTest, ListsObjectsByClickablePathWithTheirComponentsState) {
    SceneRegistry::add("DumpScene", [](World& w) {
        SceneObject* board = w.createObject("Board");
        w.createObject("Card", board);
        w.createObject("Card", board)->addComponent<Counter>();
    });
    SceneRunner runner;
    runner.load("DumpScene");
    runner.world().settings().setInt("LANGUAGE", 2);
    runner.world().services().analytics->logEvent("diff_1", "level", "diff_1");
    // The dump's frame number is 3 after these, so loading the scene adds none to the count.
    runner.frames(3);
    const auto doc = nlohmann::json::parse(dumpWorldJson(runner.world()));
    EXPECT_EQ(doc["scene"], "DumpScene");
    EXPECT_EQ(doc["frame"], 3);
    ASSERT_EQ(doc["objects"].size(), 3u);
    const auto& second = doc["objects"][2];
    EXPECT_EQ(second["path"], "Board/Card[1]");
    EXPECT_EQ(second["count"], 3);
    EXPECT_EQ(second["STOP_GAME"], true);
    // The unnamed namespace is part of the dumped type name, so moving Counter out of it changes
    // this string.
    EXPECT_EQ(second["components"][0], "(anonymous namespace)::Counter");
    EXPECT_NE(runner.find(second["path"].get<std::string>()), nullptr);
    EXPECT_EQ(doc["settings"]["LANGUAGE"], 2);
    EXPECT_EQ(doc["analytics"][0]["event"], "diff_1");
}

TEST(DumpTest, TextThatIsNotUtf8IsReplacedRatherThanEndingTheRun) {
    // Names, texts and log lines carry outside input (word files, script paths); a stray
    // Latin-1 byte must not throw out of the dump.
    SceneRegistry::add("Latin1Scene",
                       [](World& w) { w.createObject("Caf\xe9")->addComponent<Counter>(); });
    SceneRunner runner;
    runner.load("Latin1Scene");
    Log::warning("no word \"ni\xf1o\"");
    std::string text;
    // The JSON library throws on invalid UTF-8 when it writes text with its default settings.
    ASSERT_NO_THROW(text = dumpWorldJson(runner.world()));
    const auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc["objects"][0]["path"], "Caf\xef\xbf\xbd");
}

TEST(SceneRunnerTest, AMissingTemporaryFolderLeavesTheRunWithoutStorage) {
    const char* old = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer getenv returned; afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/nonexistent/mindora-tmp", 1);
    std::unique_ptr<SceneRunner> runner;
    EXPECT_NO_THROW(runner = std::make_unique<SceneRunner>());
    // Restored before the first ASSERT, which would leave the test on failure and pass the broken
    // folder on to later tests.
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->dataDir().empty());
    runner->frame();
}

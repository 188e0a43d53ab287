// The command line: defaults, each option, and the errors for bad values.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// Calls the parser as main would. The program name goes in front to take the place of argv[0],
// which is why the list is taken by value: the caller's arguments stay as written.
bool parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
    args.insert(args.begin(), "mindora");
    return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(
        parse({"--headless", "--scene",      "UiGallery", "--frames",   "2",       "--window",
               "800x600",    "--screenshot", "g.png",     "--seed",     "42",      "--difficulty",
               "3",          "--language",   "2",         "--data-dir", "saves",   "--dt",
               "0.02",       "--script",     "play.txt",  "--dump",     "out.json"},
              o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "UiGallery");
    EXPECT_EQ(o.frames, 2);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.screenshot, "g.png");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.difficulty, 3);
    EXPECT_EQ(o.language, 2);
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.script, "play.txt");
    EXPECT_EQ(o.dump, "out.json");

    // --seconds gets a call of its own because it cannot be combined with the --frames used above.
    AppOptions s;
    ASSERT_TRUE(parse({"--seconds", "1.5"}, s, error)) << error;
    EXPECT_EQ(s.seconds, 1.5);

    AppOptions edge;  // the bounds themselves are allowed
    ASSERT_TRUE(parse({"--seconds", "3600", "--dt", "0.001"}, edge, error)) << error;
    AppOptions edgeFrames;
    // At the default 1/60 s per frame, 216000 frames last exactly 3600 s, the longest run allowed.
    ASSERT_TRUE(parse({"--frames", "216000"}, edgeFrames, error)) << error;

    AppOptions d;
    ASSERT_TRUE(parse({}, d, error));
    EXPECT_FALSE(d.headless);  // a window by default
    EXPECT_EQ(d.scene, "MainMenu");
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    // Options not given must test as false, so that "not chosen" stays distinct from the values 1
    // to 3 that difficulty and language accept.
    EXPECT_FALSE(d.frames);
    EXPECT_FALSE(d.difficulty);
    EXPECT_FALSE(d.language);
    EXPECT_TRUE(d.dataDir.empty());
    EXPECT_DOUBLE_EQ(d.dt, 1.0 / 60.0);
}

// Each row must make the parser return false and leave an error containing the given text. Where
// that text is only the option's name, the rest of the wording is free to change.
TEST(AppOptions, RejectsBadValuesWithAMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Several rows sit just past a rule: "3x" begins with a number but is not one throughout, 4097
    // is one over the window limit, and "nan" can be read as a floating-point number yet lies in
    // no range. For run length, 216001 frames at 1/60 s come to about 3600.017 s, and 3600001
    // frames at 0.001 s to 3600.001 s, both just over an hour.
    const Case cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "3x"}, "--frames"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "WIDTHxHEIGHT"},
        {{"--window", "800x-1"}, "WIDTHxHEIGHT"},
        {{"--window", "99999x600"}, "WIDTHxHEIGHT"},
        {{"--window", "7000x7000"}, "each from 1 to 4096"},
        {{"--window", "4097x600"}, "each from 1 to 4096"},
        {{"--scene", ""}, "--scene"},
        {{"--seed", "-3"}, "--seed"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--difficulty", "0"}, "--difficulty needs 1, 2 or 3"},
        {{"--difficulty", "4"}, "--difficulty needs 1, 2 or 3"},
        {{"--language", "en"}, "--language needs 1, 2 or 3"},
        {{"--language"}, "--language needs a value"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "-0.1"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--dump", ""}, "--dump needs a file name"},
        {{"--frames", "10", "--seconds", "1"}, "cannot be used together"},
        {{"--script", "play.txt"}, "--script needs --headless"},
        // Lengths that would run practically forever.
        {{"--seconds", "1e300"}, "--seconds needs a number of seconds from 0 to 3600"},
        {{"--seconds", "3601"}, "from 0 to 3600"},
        {{"--dt", "1e-300"}, "--dt needs a frame time in seconds from 0.001 to 1"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--frames", "216001"}, "more than 3600 s of game time"},
        {{"--dt", "0.001", "--frames", "3600001"}, "--frames"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh error string for each row keep a value or message from one
        // case from affecting the next.
        AppOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace

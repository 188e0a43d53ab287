// The command line: defaults, each option, and the errors for bad values.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

bool parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
    args.insert(args.begin(), "mindora");
    return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--scene", "UiGallery", "--frames", "2", "--seconds", "1.5",
                       "--window", "800x600", "--screenshot", "g.png", "--seed", "42"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "UiGallery");
    EXPECT_EQ(o.frames, 2);
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.screenshot, "g.png");
    EXPECT_EQ(o.seed, 42u);

    AppOptions d;
    ASSERT_TRUE(parse({}, d, error));
    EXPECT_FALSE(d.headless);  // a window by default
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    EXPECT_FALSE(d.frames);
}

TEST(AppOptions, RejectsBadValuesWithAMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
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
        {{"--scene", ""}, "--scene"},
        {{"--seed", "-3"}, "--seed"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace

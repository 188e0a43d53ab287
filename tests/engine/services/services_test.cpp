// Services: locale names, which links may be opened, local analytics, the advert double.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/testing/scene_runner.h"

using namespace engine;

TEST(ServicesTest, LocaleCodesMapToEnglishLanguageNames) {
    // The cases cover what the lookup has to accept: either separator, letters of either case, a
    // numeric region and a suffix for encoding or variant. The region does not change the result,
    // and "C" and the empty string fall back to English.
    const std::pair<const char*, const char*> cases[] = {
        {"es_ES.UTF-8", "Spanish"},
        {"es-419", "Spanish"},
        {"pt_BR", "Portuguese"},
        {"PT-pt", "Portuguese"},
        {"en_US", "English"},
        {"C", "English"},
        {"", "English"},
        {"ca_ES@valencia", "Catalan"},
    };
    for (auto [code, name] : cases) EXPECT_EQ(languageNameOfLocale(code), name) << code;
}

TEST(ServicesTest, LocalAnalyticsAppendsOneJsonLinePerEvent) {
    SceneRunner runner;
    const auto file = runner.dataDir() / "analytics.jsonl";
    LocalFileAnalytics analytics(file);
    analytics.logEvent("MD_Game5_Memory", "level", "MD_Game5_Memory");
    analytics.logEvent("diff_2", "level", "diff_2");
    ASSERT_EQ(analytics.events().size(), 2u);
    // The file is read while the analytics object still exists, so each line must have reached the
    // disk by the time logEvent returns, not at destruction.
    auto text = readTextFile(file);
    ASSERT_TRUE(text);
    const auto firstLine = text->substr(0, text->find('\n'));
    const auto j = nlohmann::json::parse(firstLine);
    EXPECT_EQ(j["event"], "MD_Game5_Memory");
    EXPECT_EQ(j["value"], "MD_Game5_Memory");
    // Two newlines for two events mean that the last line is terminated as well.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
}

TEST(ServicesTest, EveryFailedAnalyticsWriteLogsOneLine) {
    SceneRunner runner;
    const auto file = runner.dataDir() / "analytics.jsonl";
    std::filesystem::create_directory(file);  // cannot be appended to, as a full disk
    LocalFileAnalytics analytics(file);
    // Clearing after the construction leaves only what the two logEvent calls write to the log.
    Log::clearCaptured();
    analytics.logEvent("MD_Game5_Memory", "level", "MD_Game5_Memory");
    analytics.logEvent("diff_2", "level", "diff_2");
    EXPECT_EQ(analytics.events().size(), 2u) << "still recorded in memory";
    int lines = 0;
    // The path contains the file name, so a log line counts when it names the file; each
    // comparison adds 0 or 1.
    for (const LogLine& l : Log::captured())
        lines += l.text.find("analytics.jsonl") != std::string::npos;
    EXPECT_EQ(lines, 2);
}

TEST(ServicesTest, AnAdvertShowsOnlyOnceAfterItLoaded) {
    RecordingAdverts ads;
    ads.show();
    EXPECT_EQ(ads.shows(), 0) << "nothing requested";
    ads.request("unit", {"device"});
    ads.show();
    EXPECT_EQ(ads.shows(), 0) << "requested but not loaded";
    ads.finishLoading();
    // One load pays for one show, so the second call in a row adds nothing.
    ads.show();
    ads.show();
    EXPECT_EQ(ads.shows(), 1);
    EXPECT_EQ(ads.lastTestDevices(), std::vector<std::string>{"device"});
}

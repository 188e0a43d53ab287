// Interstitial adverts and store links of the game helper.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"
#include "shell/game_helper.h"

using namespace engine;

TEST(AdvertsTest, TwoShowsInARowShowOnceAndLeaveOneFreshRequest) {
    SceneRunner runner;
    // The cast relies on the runner having put a recording service in this slot.
    auto& ads = static_cast<RecordingAdverts&>(*runner.world().services().adverts);
    GameHelper::ShowIntestitial();  // nothing loaded yet: skipped, and a request starts
    EXPECT_EQ(ads.shows(), 0);
    EXPECT_EQ(ads.requests(), 1);
    ads.finishLoading();
    GameHelper::ShowIntestitial();
    GameHelper::ShowIntestitial();
    EXPECT_EQ(ads.shows(), 1);
    // Each of the three calls adds a request, whether it shows or not: one from the skipped call,
    // then two from the pair. The second of the pair finds the new request still loading, so
    // shows() stays at 1 while requests() reaches 3.
    EXPECT_EQ(ads.requests(), 3);
    EXPECT_FALSE(ads.isLoaded()) << "the fresh request is still loading";
    EXPECT_TRUE(runner.logged("*** ShowIntestitial"));
    EXPECT_TRUE(runner.logged("*** RequestInterstitial"));
    EXPECT_FALSE(ads.lastTestDevices().empty());
}

TEST(AdvertsTest, RateOpensTheStorePageOfTheApp) {
    SceneRunner runner;
    GameHelper::openLinkRate();
    const auto& links = static_cast<RecordingLinks&>(*runner.world().services().links);
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], GameHelper::URL_ANDROID_MARKET_GAME);
}

// Monkey play: it aims at buttons, wanders between scenes through them, replays from its seed
// and counts the error lines a scene logs.
#include <gtest/gtest.h>

#include "engine/testing/monkey.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// A scene of one small button in a corner of an empty screen, leading to `next`; with
// `faulty`, a second button logs an error line when pressed.
void buildMonkeyScene(World& w, const std::string& next, bool faulty) {
    SceneObject* canvas = createCanvas(w, "Canvas");
    auto button = [&](const std::string& name, Vec2 at, std::function<void()> click) {
        SceneObject* o = createUiObject(w, name, canvas);
        o->rect()->sizeDelta = {60, 60};
        o->rect()->setAnchoredPosition(at);
        o->addComponent<ImageWidget>();
        o->addComponent<Button>()->addListener(std::move(click));
    };
    button("Go", {-580, -300}, [next] { Scenes::load(next); });
    if (faulty) button("Bad", {580, 300}, [] { Log::error("the bad button was pressed"); });
}

TEST(MonkeyTest, AimsAtButtonsWandersThroughThemAndReplaysFromItsSeed) {
    SceneRegistry::add("MonkeyA", [](World& w) { buildMonkeyScene(w, "MonkeyB", false); });
    SceneRegistry::add("MonkeyB", [](World& w) { buildMonkeyScene(w, "MonkeyA", false); });
    SceneRegistry::add("MonkeyFaulty", [](World& w) { buildMonkeyScene(w, "MonkeyA", true); });
    auto play = [](const std::string& scene, uint32_t seed) {
        SceneRunner runner;
        EXPECT_TRUE(runner.load(scene));
        return runMonkey(runner, {.events = 120, .seed = seed});
    };
    const MonkeyReport a = play("MonkeyA", 4);
    EXPECT_EQ(a.events, 120);
    // Two 60-unit buttons cover under 1% of the screen: only aiming reaches them this often.
    EXPECT_GT(a.sceneChanges, 20);
    EXPECT_EQ(a.scenesVisited, (std::vector<std::string>{"MonkeyA", "MonkeyB"}));
    EXPECT_EQ(a.errorLines, 0u);
    EXPECT_GT(a.peakRssKb, 0);
    // One source for every figure: the peak is never below one read before it (it was, by a
    // few hundred KB, from two sources that count differently).
    EXPECT_GE(a.peakRssKb, a.endRssKb);
    EXPECT_GE(a.peakRssKb, a.halfRssKb);
    EXPECT_GE(a.peakRssKb, a.startRssKb);

    const MonkeyReport again = play("MonkeyA", 4);
    EXPECT_EQ(again.frames, a.frames);
    EXPECT_EQ(again.kinds, a.kinds);
    EXPECT_EQ(again.sceneChanges, a.sceneChanges);
    EXPECT_NE(play("MonkeyA", 5).kinds, a.kinds);

    EXPECT_GT(play("MonkeyFaulty", 4).errorLines, 0u);
}

}  // namespace

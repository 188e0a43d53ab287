// Touch dispatcher: dispatch by phase on one shared array, and subscription lists under contention.
#include <gtest/gtest.h>

#include <thread>

#include "engine/input/touch_input.h"
#include "engine/testing/scene_runner.h"
#include "shell/game_helper.h"
#include "shell/house_adverts.h"
#include "shell/touch_script.h"

using namespace engine;

namespace {

struct Subscriber {
    std::vector<std::string> calls;
    std::vector<const SendObject*> arrays;
    void begin(SendObject& a) { note("begin", a); }
    void move(SendObject& a) { note("move", a); }
    void end(SendObject& a) { note("end", a); }
    void note(const char* what, SendObject& a) {
        const Vec2 p = touchPosition(a);
        calls.push_back(std::string(what) + " " + std::to_string(touchFinger(a)) + " " +
                        std::to_string(static_cast<int>(p.x)));
        arrays.push_back(&a);
    }
};

class TouchScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("Touches",
                           [](World& w) { w.createObject("Touch")->addComponent<TouchScript>(); });
        runner.load("Touches");
        input = runner.world().system<TouchInput>();
        if (!input) input = runner.world().addSystem(std::make_unique<TouchInput>());
        TouchScript::OnTouchBegin.add(&sub, &Subscriber::begin);
        TouchScript::OnTouchMove.add(&sub, &Subscriber::move);
        TouchScript::OnTouchEnd.add(&sub, &Subscriber::end);
        runner.frame();
    }
    void TearDown() override {
        TouchScript::OnTouchBegin.clear();
        TouchScript::OnTouchMove.clear();
        TouchScript::OnTouchEnd.clear();
    }
    SceneRunner runner;
    TouchInput* input = nullptr;
    Subscriber sub;
};

TEST_F(TouchScriptTest, TwoFingersInOneFrameShareOneArray) {
    input->pushDown(3, {100, 50});
    input->pushDown(7, {200, 50});
    runner.frame();
    ASSERT_EQ(sub.calls, (std::vector<std::string>{"begin 3 100", "begin 7 200"}));
    EXPECT_EQ(sub.arrays[0], sub.arrays[1]);
}

TEST_F(TouchScriptTest, AStillFingerIsSilentAndCancelEndsLikeALift) {
    input->pushDown(1, {10, 10});
    runner.frame();
    runner.frames(3);  // stationary
    input->pushMove(1, {20, 10});
    runner.frame();
    runner.frame();
    input->pushCancel(1);
    runner.frame();
    EXPECT_EQ(sub.calls, (std::vector<std::string>{"begin 1 10", "move 1 20", "end 1 20"}));
}

TEST_F(TouchScriptTest, HandlersRunInOrderAndRemovalTakesTheLastMatch) {
    Subscriber other;
    TouchScript::OnTouchBegin.add(&other, &Subscriber::begin);
    TouchScript::OnTouchBegin.add(&sub, &Subscriber::begin);  // twice: runs twice
    input->pushDown(1, {5, 5});
    runner.frame();
    EXPECT_EQ(sub.calls.size(), 2u);
    EXPECT_EQ(other.calls.size(), 1u);

    TouchScript::OnTouchBegin.remove(&sub, &Subscriber::begin);
    TouchScript::OnTouchBegin.remove(&sub, &Subscriber::move);  // never added: no change
    EXPECT_EQ(TouchScript::OnTouchBegin.size(), 2u);
    TouchScript::OnTouchBegin.remove(&sub, &Subscriber::begin);
    TouchScript::OnTouchBegin.remove(&other, &Subscriber::begin);
    EXPECT_TRUE(TouchScript::OnTouchBegin.empty());
    input->pushUp(1, {5, 5});
    input->pushDown(2, {6, 6});
    runner.frames(2);  // no subscribers for begin: nothing happens, nothing fails
    EXPECT_EQ(sub.calls.back(), "end 1 5");
}

// The house advert covers a game that takes raw touches: taps on it, its close button
// included, must not reach the game; once it is closed they do again.
TEST_F(TouchScriptTest, NothingReachesTheGameWhileTheHouseAdvertCoversIt) {
    HouseAdverts* ads = installHouseAdverts(runner.world());
    GameHelper::RequestInterstitial();
    runner.seconds(HouseAdverts::kLoadMilliseconds / 1000.0 + 0.1);
    GameHelper::ShowIntestitial();
    ASSERT_NE(ads->overlay(), nullptr);

    input->pushDown(4, {300, 300});
    input->pushDown(6, {500, 300});  // stays down while the advert closes
    runner.frame();
    input->pushUp(4, {300, 300});
    runner.frame();
    ASSERT_TRUE(runner.click("HouseAdvert/Panel/Close"));
    runner.frame();
    ASSERT_EQ(runner.world().find("HouseAdvert"), nullptr);
    input->pushMove(6, {520, 300});
    runner.frame();
    input->pushUp(6, {520, 300});
    runner.frame();
    EXPECT_TRUE(sub.calls.empty());

    input->pushDown(5, {40, 40});
    runner.frame();
    input->pushUp(5, {40, 40});
    input->pushDown(6, {60, 40});  // the same finger id, a new touch
    runner.frame();
    EXPECT_EQ(sub.calls, (std::vector<std::string>{"begin 5 40", "end 5 40", "begin 6 60"}));
}

}  // namespace

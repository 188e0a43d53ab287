// Touch dispatcher: dispatch by phase on one shared array, and subscription lists under contention.
#include <gtest/gtest.h>

#include <thread>

#include "engine/input/touch_input.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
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

// A game component that subscribes and never unsubscribes: once it is gone (its scene
// unloaded, or the component alone destroyed) the next touch used to call into freed memory.
class RawTouchGame : public Component {
  public:
    static inline std::vector<std::string>* heard = nullptr;
    TouchSubscription sub;
    void awake() override { sub = TouchScript::OnTouchBegin.add(this, &RawTouchGame::begin); }
    void begin(SendObject& a) { heard->push_back(name() + " " + std::to_string(touchFinger(a))); }
};

TEST_F(TouchScriptTest, ASubscriptionEndsWithItsOwner) {
    std::vector<std::string> heard;
    RawTouchGame::heard = &heard;
    World& w = runner.world();
    auto* a = w.createObject("A")->addComponent<RawTouchGame>();
    auto* b = w.createObject("B")->addComponent<RawTouchGame>();
    w.createObject("C")->addComponent<RawTouchGame>();
    EXPECT_EQ(TouchScript::OnTouchBegin.size(), 4u);  // with the fixture's subscriber
    b->sub.end();
    EXPECT_FALSE(b->sub.active());
    w.destroy(a);  // the component alone: its object stays
    runner.frame();
    input->pushDown(1, {10, 10});
    runner.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"C 1"}));
    EXPECT_EQ(TouchScript::OnTouchBegin.size(), 2u);

    SceneRegistry::add("TouchesAgain",
                       [](World& w2) { w2.createObject("Touch")->addComponent<TouchScript>(); });
    w.loadScene("TouchesAgain");
    runner.frame();
    input->pushUp(1, {10, 10});
    input->pushDown(2, {10, 10});
    runner.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"C 1"})) << "the unloaded scene hears nothing";
    EXPECT_EQ(TouchScript::OnTouchBegin.size(), 1u);
    RawTouchGame::heard = nullptr;
}

// A game under a button, a home button and a win overlay: a touch that begins on any of them
// is the UI's, also as it moves and lifts; one that begins on the play area is the game's.
TEST_F(TouchScriptTest, TouchesThatBeginOnInteractiveUiStayAwayFromTheGame) {
    World& w = runner.world();
    SceneObject* canvas = createCanvas(w, "Canvas");
    auto widget = [&](const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
        SceneObject* o = createUiObject(w, name, parent);
        o->rect()->sizeDelta = size;
        o->rect()->setAnchoredPosition(at);
        o->addComponent<ImageWidget>();
        return o;
    };
    widget("PlayArea", canvas, {0, 0}, {1280, 720});  // a raycast target, but not interactive
    widget("Home", canvas, {-560, 280}, {120, 120})->addComponent<Button>();
    widget("Card", canvas, {300, 0}, {100, 100})->addComponent<Button>();
    SceneObject* overlay = widget("WinLayer", canvas, {0, 0}, {1280, 720});
    overlay->addComponent<InputBlocker>();
    overlay->setActive(false);
    runner.frame();

    struct Case {
        Vec2 at;
        bool overlayShown;
        bool reachesGame;
    } cases[] = {
        {{640, 360}, false, true},   // the play area
        {{80, 640}, false, false},   // the home button
        {{940, 360}, false, false},  // a button on the board
        {{640, 360}, true, false},   // under the win overlay
    };
    for (const Case& c : cases) {
        overlay->setActive(c.overlayShown);
        sub.calls.clear();
        input->pushDown(1, c.at);
        runner.frame();
        input->pushMove(1, c.at + Vec2{5, 0});
        runner.frame();
        input->pushUp(1, c.at + Vec2{5, 0});
        runner.frame();
        EXPECT_EQ(sub.calls.size(), c.reachesGame ? 3u : 0u) << c.at.x << "," << c.at.y;
    }
}

}  // namespace

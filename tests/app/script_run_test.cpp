// Scripted headless runs: when actions run, inputs sharing a frame, the run's end and failures.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script_run.h"
#include "engine/input/touch_input.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/game_helper.h"

using namespace engine;

namespace {

// Notes the frame of every click and how many fingers (not the pointer) began in each frame.
struct Probe : Component {
    std::vector<long long> clicks;
    // Holds the frame and the number of new fingers; frames in which none began get no entry.
    std::vector<std::pair<long long, int>> beganPerFrame;
    void update() override {
        int began = 0;
        // The pointer has finger id 0, so the scripted touches use ids from 1 up.
        for (const Touch& t : world().system<TouchInput>()->touches())
            began += t.phase == TouchPhase::Began && t.fingerId != 0;
        if (began) beganPerFrame.emplace_back(world().frameCount(), began);
    }
    void clicked() { clicks.push_back(world().frameCount()); }
};

class ScriptRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene is built when it is loaded, so registering must come first. The probe is
        // created before the listener that needs its pointer.
        SceneRegistry::add("ScriptProbe", [](World& w) {
            SceneObject* canvas = createCanvas(w, "Canvas");
            SceneObject* b = createUiObject(w, "Button", canvas);
            b->rect()->sizeDelta = {200, 200};
            b->addComponent<ImageWidget>();
            auto* probe = w.createObject("Probe")->addComponent<Probe>();
            b->addComponent<Button>()->addListener(probe, &Probe::clicked);
            createUiObject(w, "Hidden", canvas)->setActive(false);
        });
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // probe being there.
        ASSERT_TRUE(runner.load("ScriptProbe"));
    }
    // A helper that returns a value cannot use ASSERT, so a parse error is recorded as a failure
    // and the test goes on with an empty script.
    std::vector<ScriptAction> script(const std::string& text) {
        std::string error;
        auto a = parseScript(text, error);
        EXPECT_TRUE(a) << error;
        return a ? *a : std::vector<ScriptAction>{};
    }
    // Looks the probe up by name on each call and dereferences it unchecked, so the probe scene
    // must be loaded.
    Probe& probe() { return *runner.component<Probe>("Probe"); }

    SceneRunner runner;
    AppOptions options;
};

TEST_F(ScriptRunTest, ActionsRunAtTheirFrameAndSameTimeTouchesShareOne) {
    // At 60 Hz, 1 s is frame 60 exactly even though the frame times add up with rounding.
    const auto actions = script(
        "1 click Canvas/Button\n"
        "2 touch begin 100 100 1\n"
        "2 touch begin 300 100 2\n"
        "2.5 touch end 100 100 1\n"
        "2.5 touch end 300 100 2\n");
    ASSERT_TRUE(playHeadless(runner, options, actions));
    EXPECT_EQ(probe().clicks, (std::vector<long long>{62}));  // pressed in 61, released in 62
    // A single entry means both fingers began in the same frame; one after the other would give
    // two entries of 1.
    ASSERT_EQ(probe().beganPerFrame.size(), 1u);
    // 2 s is frame 120, and the touches show up in the frame after the action runs.
    EXPECT_EQ(probe().beganPerFrame[0], (std::pair<long long, int>{121, 2}));
    // The last actions are at 2.5 s, frame 150, and one more frame lets their input arrive.
    EXPECT_EQ(runner.world().frameCount(), 151) << "a script alone ends with its last action";
}

TEST_F(ScriptRunTest, TheRunLastsItsLengthAndAtLeastItsScript) {
    options.seconds = 3;
    ASSERT_TRUE(playHeadless(runner, options, script("0.5 click Canvas/Button\n")));
    // The script ends at 0.5 s, so the length decides here. The tolerance allows for rounding in
    // the summed frame times.
    EXPECT_NEAR(runner.world().time(), 3.0, 1e-6);

    // Clearing the seconds leaves the frame count as the only length for the second run.
    options.seconds.reset();
    options.frames = 10;
    ASSERT_TRUE(playHeadless(runner, options, script("4 click Canvas/Button\n")));
    // Ten frames are only a sixth of a second, yet the click at 4 s happens. The probe lives on
    // between runs, so the count is one click from each.
    EXPECT_EQ(probe().clicks.size(), 2u) << "an action after the given length still runs";
}

TEST_F(ScriptRunTest, AScriptEndingInAPressAndReleaseAtOneTimeStillClicks) {
    // One finger changes phase once a frame, so the release lands a frame after the press;
    // the run must not end with it still queued.
    ASSERT_TRUE(playHeadless(runner, options, script("1 press 640 360\n1 release 640 360\n")));
    EXPECT_EQ(probe().clicks, (std::vector<long long>{62}));
}

TEST_F(ScriptRunTest, FailedActionsFailTheRunAndTheRestStillRuns) {
    const auto actions = script(
        "0.1 click Canvas/Hidden\n"
        "0.2 click Canvas/Nowhere\n"
        "0.3 load NoSuchScene\n"
        "0.4 click Canvas/Button\n");
    // One failed action is enough for a false result, even though the last click works.
    EXPECT_FALSE(playHeadless(runner, options, actions));
    EXPECT_TRUE(runner.logged("script line 1: click failed: \"Canvas/Hidden\" is not active"));
    EXPECT_TRUE(runner.logged("script line 2: click failed: no UI object \"Canvas/Nowhere\""));
    EXPECT_TRUE(runner.logged("script line 3: load failed: no scene \"NoSuchScene\""));
    // The failed load leaves the current scene in place, so the button and probe still answer.
    EXPECT_EQ(probe().clicks.size(), 1u);
}

TEST_F(ScriptRunTest, SessionChoicesAreSetAndStoredAsTheMenuWould) {
    options.language = 3;
    options.difficulty = 2;
    applySessionChoices(runner.world(), options);
    EXPECT_EQ(GameHelper::IDIOMA, 3);
    EXPECT_EQ(GameHelper::DIFICULTAD, 2);
    // The fallback of 1 differs from the chosen value, so a setting that was never stored fails
    // the check.
    EXPECT_EQ(runner.world().settings().getInt("LANGUAGE", 1), 3);
    EXPECT_EQ(runner.world().settings().getInt("DIFICULTAD", 1), 2);
}

}  // namespace

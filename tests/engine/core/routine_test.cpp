// Timed routines: wait timing, nesting, stopping by name, and routines dying with their object.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

// Timeline's coroutines write labelled marks stamped with the current frame number, and the tests
// check which marks exist and on which frame they were made. The fixture loads a one-object scene,
// runs one frame and keeps a raw pointer to its Timeline. Tests then start routines on it, step
// the runner and read the marks back through frameOf. A missing mark reads as -1, which is how a
// test shows that a routine ended before it reached a step.
class Timeline : public Component {
  public:
    std::vector<std::pair<std::string, long long>> marks;  // (label, frame)

    // Binds the name to the method, so that invoke("Late", ...) can reach it by text alone.
    Timeline() { onMessage("Late", &Timeline::late); }

    void mark(const std::string& s) { marks.push_back({s, Time::frameCount()}); }
    // Gives the first frame a label was marked on; for a label that repeats, as in forever, later
    // marks stay hidden until marks is cleared.
    long long frameOf(const std::string& s) const {
        for (const auto& [l, f] : marks)
            if (l == s) return f;
        return -1;
    }

    // The label is taken by value because a coroutine keeps its parameters in its frame; a
    // reference to the caller's temporary would dangle after the first wait.
    Routine waits(double s, std::string label) {
        mark(label + ".begin");
        co_await wait(s);
        mark(label + ".end");
    }
    Routine forever(std::string label) {
        for (;;) {
            co_await nextFrame();
            mark(label);
        }
    }
    Routine inner() {
        mark("inner.begin");
        co_await wait(0.5);
        mark("inner.end");
    }
    Routine outer() {
        mark("outer.begin");
        co_await inner();
        mark("outer.after");
        co_await nextFrame();
        mark("outer.end");
    }
    Routine selfStop() {
        mark("self.begin");
        stopRoutine("self");
        mark("self.same-step");  // a routine that stops itself ends at its next wait
        co_await nextFrame();
        mark("self.never");
    }
    Routine stopper() {
        co_await nextFrame();
        stopRoutine("victim");
        mark("stopper.done");
    }
    void late() { mark("late"); }

    Routine throwsLater() {
        co_await nextFrame();
        throw std::runtime_error("broken step");
    }
    Routine parentOfThrower() {
        mark("parent.begin");
        co_await throwsLater();
        mark("parent.after");  // the step it waited for did not do its work
        co_await nextFrame();
        mark("parent.end");
    }
    Routine throwsAtOnce() {
        throw std::runtime_error("broken at once");
        // Never reached, but it makes this function a coroutine. Without it the throw would leave
        // a plain call, before there was a Routine to await.
        co_return;
    }
    Routine parentOfImmediateThrower() {
        co_await throwsAtOnce();
        mark("parent2.after");
    }
    // Touches this component's own state every frame: its frame holds `this`.
    Routine counts() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine awaitsOther(Timeline* other) {
        // The waiting frame belongs to this Timeline and the inner one to other, so one chain
        // depends on two components.
        co_await other->counts();
        mark("awaiter.after");
    }
    int ticks = 0;
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("Routines",
                           [](World& w) { w.createObject("T")->addComponent<Timeline>(); });
        ASSERT_TRUE(runner.load("Routines"));
        runner.frame();
        t = runner.component<Timeline>("T");
    }
    SceneRunner runner;  // 1/60 s frames
    Timeline* t = nullptr;
};

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    const long long f0 = Time::frameCount();  // 1, at t = 1/60
    t->startRoutine(t->waits(1.2, "a"));
    t->startRoutine(t->waits(0, "zero"));
    EXPECT_EQ(t->frameOf("a.begin"), f0) << "a routine runs at once up to its first wait";
    runner.frame();
    EXPECT_EQ(t->frameOf("zero.end"), f0 + 1) << "a wait of 0 lasts one frame";
    // One frame has already run and this adds 78, so the run goes past f0 + 72 (1.2 * 60); the
    // mark keeps the exact frame.
    runner.seconds(1.3);
    EXPECT_EQ(t->frameOf("a.end"), f0 + 72) << "1.2 s at 60 frames a second";
}

TEST_F(RoutineTest, NestedRoutinesCarryOnWhenTheInnerOneEnds) {
    const long long f0 = Time::frameCount();
    t->startRoutine("outer", t->outer());
    runner.seconds(1);
    EXPECT_EQ(t->frameOf("inner.begin"), f0);
    // 0.5 s is 30 frames. The outer routine resumes on the very frame the inner one ends, and its
    // own nextFrame then puts outer.end at f0 + 31.
    EXPECT_EQ(t->frameOf("inner.end"), f0 + 30);
    EXPECT_EQ(t->frameOf("outer.after"), f0 + 30);
    EXPECT_EQ(t->frameOf("outer.end"), f0 + 31);
    EXPECT_FALSE(t->isRoutineRunning("outer"));
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
    t->startRoutine("beat", t->forever("x"));
    t->startRoutine("beat", t->forever("y"));
    t->startRoutine("other", t->forever("z"));
    runner.frames(2);
    t->stopRoutine("beat");
    // Drops the marks of the first two frames, so whatever is found below was made after the stop.
    t->marks.clear();
    runner.frames(3);
    EXPECT_EQ(t->frameOf("x"), -1);
    EXPECT_EQ(t->frameOf("y"), -1);
    EXPECT_NE(t->frameOf("z"), -1);
    EXPECT_TRUE(t->isRoutineRunning("other"));
    EXPECT_FALSE(t->isRoutineRunning("beat"));
}

TEST_F(RoutineTest, RoutinesStoppingThemselvesOrEachOtherAreSafe) {
    t->startRoutine("self", t->selfStop());
    t->startRoutine("victim", t->forever("victim"));
    t->startRoutine("stopper", t->stopper());
    runner.frames(4);
    EXPECT_NE(t->frameOf("self.same-step"), -1);
    EXPECT_EQ(t->frameOf("self.never"), -1);
    EXPECT_NE(t->frameOf("stopper.done"), -1);
    // All three are gone by different ways: self stopped itself, victim was stopped by stopper,
    // and stopper ran to its end.
    EXPECT_EQ(runner.world().liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDieWithTheirObjectAndInvokeCallsLater) {
    t->startRoutine("beat", t->forever("x"));
    t->invoke("Late", 0.25);
    EXPECT_TRUE(t->isInvoking("Late"));
    // About 18 frames, enough for the 0.25 s call, which is due after 15.
    runner.seconds(0.3);
    EXPECT_NE(t->frameOf("late"), -1);

    t->object().setActive(false);
    // Read with no frame in between, so deactivation has to drop the routine at once; the destroy
    // below takes effect only at the end of a frame.
    EXPECT_EQ(runner.world().liveRoutineCount(), 0u) << "deactivation stops routines";
    t->object().setActive(true);
    t->startRoutine("beat", t->forever("x"));
    runner.world().destroy(&t->object());
    runner.frame();
    EXPECT_EQ(runner.world().liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    t->object().setActive(false);
    t->startRoutine("x", t->forever("x"));
    EXPECT_EQ(runner.world().liveRoutineCount(), 0u);
    EXPECT_TRUE(runner.logged("not started"));
}

TEST_F(RoutineTest, ANestedStepThatThrowsEndsItsParentWithOneLine) {
    Log::clearCaptured();
    t->startRoutine("parent", t->parentOfThrower());
    t->startRoutine("parent2", t->parentOfImmediateThrower());
    runner.frames(3);
    EXPECT_NE(t->frameOf("parent.begin"), -1);
    EXPECT_EQ(t->frameOf("parent.after"), -1);
    EXPECT_EQ(t->frameOf("parent.end"), -1);
    EXPECT_EQ(t->frameOf("parent2.after"), -1);
    EXPECT_FALSE(t->isRoutineRunning("parent"));
    EXPECT_EQ(runner.world().liveRoutineCount(), 0u);
    // Two chains of two routines fail, one after a frame and one at once. A throw that passes from
    // a nested routine to its parent counts once, hence 2 and not 4.
    EXPECT_EQ(Log::errorCount(), 2u) << "one line per failed routine";
    EXPECT_TRUE(runner.logged("Routine parent threw: broken step"));
}

// A routine made by one component and run by another holds its maker's `this`: it ends with
// the maker (under ASan the old scheduler read the freed maker on the next frame).
TEST_F(RoutineTest, ARoutineEndsWithTheComponentWhoseFrameItHolds) {
    World& w = runner.world();
    auto* maker = w.createObject("Maker")->addComponent<Timeline>();
    auto* runnerComp = w.createObject("Runner")->addComponent<Timeline>();
    auto* lent = w.createObject("Lent")->addComponent<Timeline>();
    runnerComp->startRoutine("borrowed", maker->counts());
    t->startRoutine("nested", t->awaitsOther(lent));
    runner.frames(2);
    EXPECT_GT(maker->ticks, 0);
    EXPECT_GT(lent->ticks, 0);
    // The two makers go in different ways, one destroyed and one deactivated. The components
    // running the routines stay active, so only the loss of the maker can end them. lent stays
    // inactive for the last check.
    w.destroy(&maker->object());
    lent->object().setActive(false);
    runner.frames(3);
    EXPECT_FALSE(runnerComp->isRoutineRunning("borrowed"));
    EXPECT_FALSE(t->isRoutineRunning("nested"));
    EXPECT_EQ(t->frameOf("awaiter.after"), -1);
    EXPECT_EQ(w.liveRoutineCount(), 0u);

    // Nor does one start for a maker that is inactive already.
    runnerComp->startRoutine("late", lent->counts());
    EXPECT_EQ(w.liveRoutineCount(), 0u);
    EXPECT_TRUE(runner.logged("its maker"));
}

}  // namespace

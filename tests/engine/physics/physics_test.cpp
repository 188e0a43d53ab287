// Physics: walls stop a dragged ball, triggers report each entry once, presses find the topmost
// collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"

using namespace engine;

namespace {

// Counts the trigger contacts its object's colliders report.
class ContactCounter : public Component {
  public:
    int enters = 0, exits = 0;
    long long enterStep = -1;
    std::vector<std::string> others;
    void onTriggerEnter(Collider& other) override {
        ++enters;
        enterStep = world().fixedStepCount();
        others.push_back(other.object().name());
    }
    void onTriggerExit(Collider&) override { ++exits; }
};

// After every physics step, notes what the scene looked like to a routine resuming there.
class StepWatcher : public Component {
  public:
    const ContactCounter* counter = nullptr;
    std::vector<std::pair<long long, int>> seen;  // (step, enters so far)
    void start() override { startRoutine(watch()); }
    Routine watch() {
        for (;;) {
            co_await physicsStep();
            seen.push_back({world().fixedStepCount(), counter->enters});
        }
    }
};

class PressCounter : public Component {
  public:
    int presses = 0;
    void onMouseDown() override { ++presses; }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("PhysicsEmpty", [](World&) {});
        ASSERT_TRUE(runner.load("PhysicsEmpty"));
    }
    World& world() { return runner.world(); }
    SceneObject* box(const std::string& name, Vec2 center, Vec2 size, bool trigger = false) {
        SceneObject* o = world().createObject(name);
        o->transform().localPosition = Vec3(center);
        auto* c = o->addComponent<BoxCollider>(size);
        c->isTrigger = trigger;
        return o;
    }
    SceneRunner runner;
};

// A corridor in UI pixels: walls above and below, a trigger wall across it at x = 500 and a
// solid wall 5 pixels thin closing it at x = 900. A ball of radius 20 is dragged by its
// target joint.
class CorridorTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        PhysicsSystem& ps = PhysicsSystem::of(world());
        ps.setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
        ps.setGravity({0, 0});
        box("Top", {500, 105}, {1000, 10});
        box("Bottom", {500, -5}, {1000, 10});
        gate = box("Gate", {500, 50}, {10, 100}, true);
        counter = gate->addComponent<ContactCounter>();
        end = box("End", {902.5f, 50}, {5, 100});  // as thin as a maze wall

        ball = world().createObject("Ball");
        ball->transform().localPosition = {100, 50, 0};
        body = ball->addComponent<PhysicsBody>();
        body->setLinearDrag(1);
        ball->addComponent<CircleCollider>(20.0f);
        joint = ball->addComponent<TargetJoint>();
    }

    // Moves the target towards `x` by at most `step` pixels a frame, tracking the ball.
    void dragTo(float x, float step, int settleFrames = 60) {
        float t = joint->target().x;
        while (t != x) {
            t = x > t ? std::min(x, t + step) : std::max(x, t - step);
            joint->setTarget({t, 50});
            runner.frame();
            track();
        }
        for (int i = 0; i < settleFrames; ++i) {
            runner.frame();
            track();
        }
    }
    void track() {
        const Vec3 p = ball->transform().position();
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }

    SceneObject* gate = nullptr;
    SceneObject* end = nullptr;
    SceneObject* ball = nullptr;
    PhysicsBody* body = nullptr;
    TargetJoint* joint = nullptr;
    ContactCounter* counter = nullptr;
    float maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

TEST_F(CorridorTest, DraggedBallPassesTheTriggerOnceAndStopsAtTheSolidWall) {
    runner.frames(5);
    EXPECT_NEAR(ball->transform().position().x, 100, 0.5f) << "an untargeted joint holds still";

    dragTo(1200, 6);
    // The end wall's face is at x = 900; the ball's centre can get no closer than its radius
    // (plus Box2D's skin of about a pixel).
    EXPECT_LT(maxX, 900 - 20 + 1.5f);
    EXPECT_GT(ball->transform().position().x, 870);
    EXPECT_GT(minY, 20 - 1.5f);
    EXPECT_LT(maxY, 80 + 1.5f);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(counter->others, std::vector<std::string>{"Ball"});

    // Back through the gate is a second entry; resting on one side adds nothing.
    dragTo(200, 6);
    EXPECT_EQ(counter->enters, 2);
    EXPECT_EQ(counter->exits, 2);
    runner.frames(100);
    EXPECT_EQ(counter->enters, 2);
}

TEST_F(CorridorTest, ATargetFarBehindTheWallCannotPullTheBallThrough) {
    joint->maxForce = 1e6f;
    joint->setTarget({5000, 50});
    for (int i = 0; i < 300; ++i) {
        runner.frame();
        track();
    }
    EXPECT_LT(maxX, 900 - 20 + 1.5f);
    EXPECT_EQ(counter->enters, 1);
}

TEST_F(CorridorTest, TogglingTriggerAndEnabledAtRunTimeChangesWhatStopsTheBall) {
    // The gate made solid stops the ball before it.
    gate->getComponent<BoxCollider>()->isTrigger = false;
    dragTo(700, 6);
    EXPECT_LT(maxX, 495 - 20 + 1.5f);
    EXPECT_EQ(counter->enters, 0);

    // Disabled, it no longer exists for the simulation.
    gate->getComponent<BoxCollider>()->setEnabled(false);
    dragTo(700, 6);
    EXPECT_GT(ball->transform().position().x, 690);
    EXPECT_EQ(counter->enters, 0);

    // Enabled again as a trigger while the ball sits beyond it, then crossed backwards.
    gate->getComponent<BoxCollider>()->isTrigger = true;
    gate->getComponent<BoxCollider>()->setEnabled(true);
    dragTo(300, 6);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_LT(ball->transform().position().x, 310);
}

TEST_F(CorridorTest, DisablingATriggerWhileInsideReportsTheExit) {
    dragTo(500, 6);
    ASSERT_EQ(counter->enters, 1);
    ASSERT_EQ(counter->exits, 0);
    gate->getComponent<BoxCollider>()->setEnabled(false);
    runner.frames(2);
    EXPECT_EQ(counter->exits, 1);
    // A destroyed trigger reports nothing more, and the ball moves on freely.
    gate->getComponent<BoxCollider>()->setEnabled(true);
    runner.frames(3);
    EXPECT_EQ(counter->enters, 2);
    world().destroy(gate);
    runner.frames(3);
    dragTo(700, 6);
    EXPECT_GT(ball->transform().position().x, 690);
}

TEST_F(PhysicsTest, BothSidesOfATriggerContactHearIt) {
    PhysicsSystem::of(world()).setGravity({0, 0});
    SceneObject* zone = box("Zone", {0, 0}, {2, 2}, true);
    auto* zoneCounter = zone->addComponent<ContactCounter>();
    SceneObject* mover = world().createObject("Mover");
    mover->transform().localPosition = {-5, 0, 0};
    mover->addComponent<PhysicsBody>()->setVelocity({5, 0});
    mover->addComponent<CircleCollider>(0.25f);
    auto* moverCounter = mover->addComponent<ContactCounter>();
    auto* watcher = mover->addComponent<StepWatcher>();
    watcher->counter = zoneCounter;
    runner.seconds(2);
    EXPECT_EQ(zoneCounter->enters, 1);
    // Contacts come first, then the routines waiting on that step.
    const auto at = std::find_if(watcher->seen.begin(), watcher->seen.end(),
                                 [&](const auto& s) { return s.first == zoneCounter->enterStep; });
    ASSERT_NE(at, watcher->seen.end());
    EXPECT_EQ(at->second, 1);
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(zoneCounter->others, std::vector<std::string>{"Mover"});
    EXPECT_EQ(moverCounter->enters, 1);
    EXPECT_EQ(moverCounter->others, std::vector<std::string>{"Zone"});
}

TEST_F(PhysicsTest, MotionIsInSceneUnitsWhateverTheInternalScale) {
    // Free fall and spin for one second, in world units and in UI pixels: the scene sees the
    // same numbers either way.
    for (float scale : {1.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        PhysicsSystem& ps = PhysicsSystem::of(world());
        ps.setUnitsPerMetre(scale);
        ps.setGravity({0, -scale});
        SceneObject* o = world().createObject("Faller");
        auto* b = o->addComponent<PhysicsBody>();
        b->setAngularDrag(0);
        b->setAngularVelocity(90);
        o->addComponent<BoxCollider>(Vec2{0.5f * scale, 0.5f * scale});
        for (int i = 0; i < 50; ++i) ps.fixedStep(world(), World::kFixedStep);
        // Semi-implicit Euler over 50 steps: y = -g dt^2 * (1 + 2 + ... + 50).
        const float expected = -1.0f * scale * 0.02f * 0.02f * (50 * 51 / 2);
        EXPECT_NEAR(o->transform().position().y, expected, 0.01f * scale);
        EXPECT_NEAR(b->velocity().y, -1.0f * scale, 0.001f * scale);
        EXPECT_NEAR(o->transform().localEulerAngles.z, 90, 0.5f);
        world().destroy(o);
        runner.frame();
    }
}

TEST_F(PhysicsTest, ABodyAddedAtRunTimeCarriesTheObjectsColliderAndLandsOnAFloor) {
    box("Floor", {0, -3}, {20, 1});
    SceneObject* o = world().createObject("Card");
    o->addComponent<CircleCollider>(0.5f);
    runner.seconds(0.5);
    EXPECT_EQ(o->transform().position().y, 0) << "a collider alone is static";

    auto* b = o->addComponent<PhysicsBody>();
    b->setVelocity({1, 3});
    b->setAngularVelocity(-5);
    runner.seconds(0.2);
    EXPECT_GT(o->transform().position().y, 0.3f) << "the launch velocity set before the step";
    EXPECT_GT(o->transform().position().x, 0.1f);
    runner.seconds(3);
    // Resting on the floor's top (y = -2.5) with its radius of 0.5.
    EXPECT_NEAR(o->transform().position().y, -2.0f, 0.05f);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectAndItsScale) {
    PhysicsSystem::of(world()).setGravity({0, 0});
    SceneObject* wall = box("Wall", {10, 0}, {1, 4});
    SceneObject* ball = world().createObject("Ball");
    auto* b = ball->addComponent<PhysicsBody>();
    ball->addComponent<CircleCollider>(0.5f);
    b->setVelocity({4, 0});
    // The wall moved nearer before anything was simulated, and its parent scaled it up.
    wall->transform().localPosition = {4, 0, 0};
    wall->transform().localScale = {2, 1, 1};
    runner.seconds(2);
    EXPECT_LT(ball->transform().position().x, 4 - 1 - 0.5f + 0.03f);
    EXPECT_EQ(wall->getComponent<BoxCollider>()->bounds(), (Rect{3, -2, 2, 4}));
}

TEST_F(PhysicsTest, TemplateCopiesSimulateOnTheirOwn) {
    SceneObject* tmpl = world().createObject("Ball");
    tmpl->setActive(false);
    tmpl->addComponent<PhysicsBody>()->setGravityScale(0);
    tmpl->addComponent<CircleCollider>(0.5f);
    tmpl->addComponent<TargetJoint>();
    SceneObject* a = world().instantiate(*tmpl);
    SceneObject* b = world().instantiate(*tmpl);
    b->transform().localPosition = {0, 5, 0};
    a->getComponent<TargetJoint>()->setTarget({3, 0});
    runner.seconds(3);
    EXPECT_NEAR(a->transform().position().x, 3, 0.05f);
    EXPECT_NEAR(b->transform().position().x, 0, 0.01f);
    EXPECT_NEAR(b->transform().position().y, 5, 0.01f);
    EXPECT_EQ(tmpl->transform().position().x, 0);
    EXPECT_EQ(PhysicsSystem::of(world()).bodyCount(), 2u);
}

TEST_F(PhysicsTest, ASceneLoadStartsFromDefaultPhysicsWithNoPressesLeftOver) {
    // A UI board scene sets its own scale and gravity; the next scene must not inherit them
    // (nor a press aimed at the old board), or it would behave by where the player came from.
    SceneRegistry::add("PhysicsBoard", [](World& w) {
        PhysicsSystem& ps = PhysicsSystem::of(w);
        ps.setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
        ps.setGravity({0, 0});
    });
    SceneRegistry::add("PhysicsButton", [](World& w) {
        SceneObject* o = w.createObject("Button");
        o->addComponent<CircleCollider>(1.0f);
        o->addComponent<PressCounter>();
    });
    ASSERT_TRUE(runner.load("PhysicsBoard"));
    PhysicsSystem::of(world()).queuePress({0, 0});
    ASSERT_TRUE(runner.load("PhysicsButton"));
    PhysicsSystem& ps = PhysicsSystem::of(world());
    EXPECT_EQ(ps.unitsPerMetre(), 1);
    EXPECT_EQ(ps.gravity(), (Vec2{0, -9.81f}));
    runner.frame();
    EXPECT_EQ(world().find("Button")->getComponent<PressCounter>()->presses, 0);
}

TEST_F(PhysicsTest, APressGoesToTheTopmostColliderUnderIt) {
    PhysicsSystem& ps = PhysicsSystem::of(world());
    SceneObject* back = box("Back", {0, 0}, {4, 4});
    back->transform().localPosition.z = 1;
    SceneObject* front = world().createObject("Front");
    front->transform().localPosition = {0.5f, 0, -1};
    front->addComponent<CircleCollider>(1.0f)->isTrigger = true;
    SceneObject* later = box("Later", {-1.5f, 0}, {1, 1});
    later->transform().localPosition.z = 1;
    auto* backPress = back->addComponent<PressCounter>();
    auto* frontPress = front->addComponent<PressCounter>();
    auto* laterPress = later->addComponent<PressCounter>();
    auto* sleeping = front->addComponent<PressCounter>();
    sleeping->setEnabled(false);
    runner.frame();

    struct Case {
        Vec2 at;
        const char* hit;
    } cases[] = {
        {{0.5f, 0.5f}, "Front"},  // nearer the viewer, a trigger
        {{1.8f, 1.8f}, "Back"},   // outside the circle
        {{-1.5f, 0}, "Later"},    // same z as Back, drawn after it
        {{3, 3}, nullptr},        // nothing there
    };
    for (const Case& c : cases) {
        SceneObject* o = ps.pressAt(c.at);
        EXPECT_EQ(o ? o->name() : std::string("none"), c.hit ? c.hit : "none");
    }
    EXPECT_EQ(frontPress->presses, 1);
    EXPECT_EQ(backPress->presses, 1);
    EXPECT_EQ(laterPress->presses, 1);
    EXPECT_EQ(sleeping->presses, 0);

    // A disabled collider is not pressed; queued presses (screen pixels; without a camera the
    // world is seen one to one) arrive in the frame's input step.
    front->getComponent<CircleCollider>()->setEnabled(false);
    ps.queuePress({0.5f, 0.5f});
    EXPECT_EQ(backPress->presses, 1);
    runner.frame();
    EXPECT_EQ(backPress->presses, 2);
}

TEST_F(PhysicsTest, TouchesPressCanvasCollidersInPixelsAndWorldCollidersThroughTheCamera) {
    World& w = world();
    SceneObject* cam = w.createObject("Camera");
    cam->addComponent<Camera>()->orthographicSize = 5;  // 72 pixels per unit on 1280 x 720
    SceneObject* target = box("Target", {2, 0}, {1, 1});
    auto* targetPress = target->addComponent<PressCounter>();
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* ball = createUiObject(w, "Ball", canvas);
    ball->addComponent<CircleCollider>(30.0f);
    auto* ballPress = ball->addComponent<PressCounter>();
    runner.frame();

    struct Case {
        Vec2 screen;
        int ball, target;
    } cases[] = {
        {{640 + 20, 360}, 1, 0},   // on the canvas ball
        {{640 + 144, 360}, 1, 1},  // world point (2, 0)
        {{640 + 200, 360}, 1, 1},  // beside both
    };
    for (const Case& c : cases) {
        runner.press(c.screen);
        runner.release(c.screen);
        EXPECT_EQ(ballPress->presses, c.ball);
        EXPECT_EQ(targetPress->presses, c.target);
    }

    // A widget over the world point takes the touch; the world behind it is not pressed.
    SceneObject* cover = createUiObject(w, "Cover", canvas);
    cover->rect()->setAnchoredPosition({144, 0});
    cover->addComponent<ImageWidget>();
    runner.press({640 + 144, 360});
    EXPECT_EQ(targetPress->presses, 1);
}

TEST_F(PhysicsTest, ShapesOnAGridEnterTheSimulationWhereTheLayoutPutsThem) {
    // Two cells of a grid, the right one solid. Before the layout pass both sit at the board's
    // centre, where the ball is; laid out, the solid cell is clear of it.
    SceneRegistry::add("PhysicsGrid", [](World& w) {
        PhysicsSystem::of(w).setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
        PhysicsSystem::of(w).setGravity({0, 0});
        SceneObject* canvas = createCanvas(w, "Canvas");
        SceneObject* board = createUiObject(w, "Board", canvas);
        board->rect()->setSize({200, 100});
        board->addComponent<GridLayout>();
        createUiObject(w, "Open", board);
        createUiObject(w, "Solid", board)->addComponent<BoxCollider>(Vec2{100, 100});
        SceneObject* ball = createUiObject(w, "Ball", canvas);
        ball->rect()->setAnchoredPosition({-40, 0});
        ball->addComponent<PhysicsBody>();
        ball->addComponent<CircleCollider>(5.0f);
    });
    // Frames as long as a physics step, so the very first frame steps before any layout.
    SceneRunner steps(SceneRunner::Options{.dt = World::kFixedStep});
    ASSERT_TRUE(steps.load("PhysicsGrid"));
    steps.frames(10);
    EXPECT_NEAR(steps.find("Canvas/Ball")->transform().position().x, 600, 0.01f);
    EXPECT_NEAR(steps.find("Canvas/Board/Solid")->rect()->worldCenter().x, 690, 0.01f);
}

}  // namespace

namespace {

// A static trigger two levels down from a board follows every move after frames at rest: of
// the board, of its own parent, of itself, and a move to another parent.
TEST_F(PhysicsTest, AStaticTriggerFollowsMovesAboveItAfterFramesAtRest) {
    PhysicsSystem& ps = PhysicsSystem::of(world());
    ps.setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
    ps.setGravity({0, 0});
    SceneObject* board = world().createObject("Board");
    SceneObject* cell = world().createObject("Cell", board);
    SceneObject* gate = world().createObject("Gate", cell);
    gate->addComponent<BoxCollider>(Vec2{20, 20})->isTrigger = true;
    auto* counter = gate->addComponent<ContactCounter>();
    SceneObject* elsewhere = world().createObject("Elsewhere");
    elsewhere->transform().localPosition = {600, 0, 0};
    // A body at rest (no gravity) away from the gate; each move below brings the gate onto it.
    SceneObject* target = world().createObject("Target");
    target->addComponent<PhysicsBody>();
    target->addComponent<BoxCollider>(Vec2{20, 20});
    target->transform().localPosition = {300, 0, 0};

    struct Move {
        const char* what;
        std::function<void()> there, back;
    };
    const std::vector<Move> moves = {
        {"board",
         [&] {
             board->transform().localPosition = {300, 0, 0};
         },
         [&] { board->transform().localPosition = {}; }},
        {"cell",
         [&] {
             cell->transform().localPosition = {300, 0, 0};
         },
         [&] { cell->transform().localPosition = {}; }},
        {"gate",
         [&] {
             gate->transform().localPosition = {300, 0, 0};
         },
         [&] { gate->transform().localPosition = {}; }},
        {"parent", [&] { gate->setParent(elsewhere, false); },
         [&] { gate->setParent(cell, false); }},
    };
    int enters = 0, exits = 0;
    for (const Move& m : moves) {
        if (std::string(m.what) == "parent") target->transform().localPosition = {600, 0, 0};
        runner.frames(10);  // passes at rest, so the quick check is the one in use
        EXPECT_EQ(counter->enters, enters) << m.what;
        m.there();
        runner.frames(3);
        EXPECT_EQ(counter->enters, ++enters) << m.what;
        m.back();
        runner.frames(3);
        EXPECT_EQ(counter->exits, ++exits) << m.what;
    }
}

}  // namespace

namespace {

// A ball at rest (no gravity) until Box2D puts it to sleep, and a wall two levels down from a
// board, off to its right: what is done to the wall while the world sleeps must be what the
// next step sees.
class SleepingBallTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        PhysicsSystem& ps = PhysicsSystem::of(world());
        ps.setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
        ps.setGravity({0, 0});
        board = world().createObject("Board");
        cell = world().createObject("Cell", board);
        wall = world().createObject("Wall", cell);
        wall->transform().localPosition = {300, 0, 0};
        wallCollider = wall->addComponent<BoxCollider>(Vec2{20, 100});
        ball = world().createObject("Ball");
        body = ball->addComponent<PhysicsBody>();
        ball->addComponent<CircleCollider>(20.0f);
        ballCounter = ball->addComponent<ContactCounter>();
        sleep();
    }
    void sleep() {
        runner.seconds(1.5);
        ASSERT_FALSE(body->isAwake()) << "the tests below need a world asleep";
    }
    // One fixed step, as the frame loop would run it.
    void step() { PhysicsSystem::of(world()).fixedStep(world(), World::kFixedStep); }
    float ballX() const { return ball->transform().position().x; }

    SceneObject* board = nullptr;
    SceneObject* cell = nullptr;
    SceneObject* wall = nullptr;
    BoxCollider* wallCollider = nullptr;
    SceneObject* ball = nullptr;
    PhysicsBody* body = nullptr;
    ContactCounter* ballCounter = nullptr;
};

// Every way of bringing the wall (a trigger here) onto the sleeping ball is seen by the very
// next step: a move of the wall, of its parent or of the board, a scale from above, a new
// parent at the same local place, a larger size.
TEST_F(SleepingBallTest, AnyChangeBringingATriggerOntoTheBallIsSeenAtTheNextStep) {
    wallCollider->isTrigger = true;
    SceneObject* elsewhere = world().createObject("Elsewhere");
    elsewhere->transform().localPosition = {-290, 0, 0};
    // A wall of its own far away, so the new parent is one the physics already watches.
    SceneObject* post = world().createObject("Post", elsewhere);
    post->transform().localPosition = {0, 1000, 0};
    post->addComponent<BoxCollider>(Vec2{10, 10});
    struct Change {
        const char* what;
        std::function<void()> there, back;
    };
    const std::vector<Change> changes = {
        {"wall",
         [&] {
             wall->transform().localPosition = {10, 0, 0};
         },
         [&] {
             wall->transform().localPosition = {300, 0, 0};
         }},
        {"cell",
         [&] {
             cell->transform().localPosition = {-290, 0, 0};
         },
         [&] { cell->transform().localPosition = {}; }},
        {"board",
         [&] {
             board->transform().localPosition = {-290, 0, 0};
         },
         [&] { board->transform().localPosition = {}; }},
        {"board scale",
         [&] {
             board->transform().localScale = {0.06f, 1, 1};
         },
         [&] {
             board->transform().localScale = {1, 1, 1};
         }},
        {"new parent", [&] { wall->setParent(elsewhere, false); },
         [&] { wall->setParent(cell, false); }},
        {"size",
         [&] {
             wallCollider->size = {600, 100};
         },
         [&] {
             wallCollider->size = {20, 100};
         }},
    };
    int enters = 0, exits = 0;
    for (const Change& c : changes) {
        sleep();
        c.there();
        step();
        EXPECT_EQ(ballCounter->enters, ++enters) << c.what;
        c.back();
        step();
        EXPECT_EQ(ballCounter->exits, ++exits) << c.what;
    }
}

TEST_F(SleepingBallTest, ASolidWallMovedWhileTheBallSleepsStopsItWhereItNowIs) {
    // The board brings the wall 200 pixels nearer: the ball sent towards it stops at its new
    // face (x = 90), not at the old one (x = 290).
    board->transform().localPosition = {-200, 0, 0};
    runner.frames(3);
    body->setVelocity({300, 0});
    runner.seconds(2);
    EXPECT_NEAR(ballX(), 100 - 10 - 20, 1.0f);

    // Moved into the resting ball, the wall pushes it out at once.
    sleep();
    const float before = ballX();
    wall->transform().localPosition = {before + 200 + 25, 0, 0};  // overlaps by 5 pixels
    for (int i = 0; i < 3; ++i) step();
    EXPECT_LT(ballX(), before - 1);
}

TEST_F(SleepingBallTest, AWallDestroyedWhileTheBallSleepsLeavesNothingBehind) {
    PhysicsSystem& ps = PhysicsSystem::of(world());
    const size_t colliders = ps.colliderCount();
    // A trigger around the ball and the wall's parent go while everything sleeps.
    SceneObject* zone = box("Zone", {0, 0}, {100, 100}, true);
    auto* zoneCounter = zone->addComponent<ContactCounter>();
    runner.frames(2);
    ASSERT_EQ(zoneCounter->enters, 1);
    sleep();
    world().destroy(cell);
    world().destroy(zone);
    runner.frame();
    EXPECT_EQ(ps.colliderCount(), colliders - 1);
    EXPECT_EQ(ps.colliderAt({300, 0}), nullptr);
    EXPECT_EQ(ps.colliderAt({0, 0}), ball->getComponent<CircleCollider>());
    // Nothing stands where the wall was, and the gone trigger reports nothing more.
    const int ballExits = ballCounter->exits;
    body->setVelocity({300, 0});
    runner.seconds(2);
    EXPECT_GT(ballX(), 400);
    EXPECT_EQ(ballCounter->exits, ballExits);
}

}  // namespace

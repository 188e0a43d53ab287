// Tweens on the wall clock: easing, retargeting, loops with callbacks, removal, rotation points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "ui/tween/tween.h"

using namespace engine;

namespace {

// Frames of 50 ms; the runner's wall clock advances with them.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("TweenEmpty", [](World&) {});
        ASSERT_TRUE(runner.load("TweenEmpty"));
        canvas = createCanvas(runner.world(), "Canvas");
    }
    SceneObject* ui(const std::string& name) {
        return createUiObject(runner.world(), name, canvas);
    }
    SceneRunner runner{SceneRunner::Options{.dt = 0.05}};
    SceneObject* canvas = nullptr;
};

TEST_F(TweenTest, AnEaseOutFadeShowsSevenEighthsHalfwayAndEndsExactlyThenIsGone) {
    SceneObject* o = ui("Panel");
    auto* group = o->addComponent<TransparencyGroup>();
    group->alpha = 0.3f;
    Tween* t = Tween::CanvasGroupAlpha(group, TweenStyle::EaseOut, 0, 1, 400);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f) << "inert until its first frame";
    // Game time stands still; the tween runs on the wall clock regardless.
    runner.world().setTimeScale(0);
    runner.frame();
    EXPECT_EQ(t->endTime - t->startTime, 400);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    runner.frames(4);  // 200 ms
    EXPECT_FLOAT_EQ(group->alpha, 1 - 0.5f * 0.5f * 0.5f);
    runner.frames(4);  // 400 ms: the end
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(o->getComponent<Tween>(), nullptr);
}

TEST_F(TweenTest, StylesAndACurveShapeTheRun) {
    struct Case {
        TweenStyle style;
        bool curve;
        float quarter, half;
    } cases[] = {
        {TweenStyle::Linear, false, 0.25f, 0.5f},
        {TweenStyle::EaseIn, false, 0.015625f, 0.125f},
        {TweenStyle::EaseOut, false, 1 - 0.421875f, 0.875f},
        {TweenStyle::Linear, true, 0.0625f, 0.25f},  // the curve t^2 replaces the style
    };
    for (const Case& c : cases) {
        SceneObject* o = runner.world().createObject("Dot");
        Tween* t = Tween::ScaleY(o, c.style, 0, 100, 400);
        if (c.curve) t->SetAnimationCurve([](float x) { return x * x; });
        runner.frames(3);  // first frame plus 100 ms
        EXPECT_NEAR(o->transform().localScale.y, 100 * c.quarter, 1e-3f);
        runner.frames(2);
        EXPECT_NEAR(o->transform().localScale.y, 100 * c.half, 1e-3f);
        runner.world().destroy(o);
    }
}

TEST_F(TweenTest, PositionsActOnLocalAnchoredOrWorldPosition) {
    SceneObject* parent = ui("Parent");
    parent->rect()->setAnchoredPosition({100, 0});
    struct Case {
        bool local, rect;
        float localX, anchoredX, worldX;
    } cases[] = {
        {true, false, 30, 30, 640 + 130},  // the local position
        {false, true, 30, 30, 640 + 130},  // the anchored position (centred anchors: the same)
        {false, false, -710, -710, 30},    // the world position, screen pixels
    };
    for (const Case& c : cases) {
        SceneObject* o = createUiObject(runner.world(), "Item", parent);
        o->rect()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        Tween* t = Tween::PositionX(o, TweenStyle::Linear, 0, 30, 100, LoopType::None, c.local);
        t->useRectTransform = c.rect;
        runner.frames(4);
        EXPECT_NEAR(o->transform().localPosition.x, c.localX, 1e-3f);
        EXPECT_NEAR(o->rect()->anchoredPosition().x, c.anchoredX, 1e-3f);
        EXPECT_NEAR(o->transform().position().x, c.worldX, 1e-3f);
        runner.world().destroy(o);
    }
}

TEST_F(TweenTest, ASecondTweenOfTheSameTypeRetargetsTheRunningOneOnItsOldSchedule) {
    SceneObject* ball = ui("Ball");
    int finished = 0;
    Tween* first = Tween::PositionX(ball, TweenStyle::Linear, -500, 650, 1000);
    first->useRectTransform = true;
    first->finishCallback = [&](SceneObject*) { ++finished; };
    runner.frames(11);  // 500 ms in
    ASSERT_NEAR(ball->rect()->anchoredPosition().x, 75, 1e-3f);
    const double end = first->endTime;

    Tween* again = Tween::PositionX(ball, TweenStyle::Linear, 0, 200, 1000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->endTime, end);
    EXPECT_TRUE(again->useRectTransform) << "kept from the running tween";
    runner.frame();  // 550 ms of the old run towards the new values
    EXPECT_NEAR(ball->rect()->anchoredPosition().x, 110, 1e-3f);
    runner.frames(9);  // the old end time
    EXPECT_FLOAT_EQ(ball->rect()->anchoredPosition().x, 200);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Tween::GetTween(ball, TweenType::PositionX), nullptr) << "removed at its end";
}

TEST_F(TweenTest, AReverseLoopGoesBackAndForthCallingBackAtEveryTurn) {
    SceneObject* cup = ui("Cup");
    std::vector<float> turns;
    Tween* t = Tween::PositionY(cup, TweenStyle::EaseIn, 0, 100, 200, LoopType::Reverse, true);
    t->finishCallback = [&](SceneObject* o) { turns.push_back(o->transform().localPosition.y); };
    runner.frame();
    runner.frames(4);  // 200 ms: the first turn
    EXPECT_EQ(turns, std::vector<float>{100});
    runner.frames(2);  // halfway back: eased from 100 towards 0
    EXPECT_NEAR(cup->transform().localPosition.y, 100 - 100 * 0.125f, 1e-3f);
    runner.frames(2 + 4 * 10);
    EXPECT_EQ(turns.size(), 12u);
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_FLOAT_EQ(turns[i], i % 2 == 0 ? 100 : 0);
    EXPECT_EQ(Tween::GetTween(cup, TweenType::PositionY), t) << "loops forever";

    // A Reset loop jumps back to the start at every end.
    Tween* s = Tween::ScaleX(cup, TweenStyle::Linear, 1, 2, 100, LoopType::Reset);
    runner.frames(3);
    EXPECT_FLOAT_EQ(cup->transform().localScale.x, 1);
    EXPECT_EQ(Tween::GetTween(cup, TweenType::ScaleX), s);
}

TEST_F(TweenTest, RemoveAllTweensStopsTheObjectWhereItIsWithoutCallbacks) {
    SceneObject* o = ui("Mover");
    bool called = false;
    Tween::PositionX(o, TweenStyle::Linear, 0, 100, 1000, LoopType::None, true)
        ->SetFinishCallback([&](SceneObject*) { called = true; });
    Tween::ScaleX(o, TweenStyle::Linear, 1, 3, 1000);
    runner.frames(6);  // 250 ms
    Tween::RemoveAllTweens(o);
    EXPECT_EQ(Tween::GetTween(o, TweenType::PositionX), nullptr) << "ignored at once";
    // A new tween of a removed type can start in the same frame.
    Tween* fresh = Tween::PositionY(o, TweenStyle::Linear, 5, 5, 5000, LoopType::None, true);
    EXPECT_EQ(Tween::GetTween(o, TweenType::PositionY), fresh);
    runner.frames(30);
    EXPECT_NEAR(o->transform().localPosition.x, 25, 1e-3f);
    EXPECT_NEAR(o->transform().localScale.x, 1.5f, 1e-3f);
    EXPECT_FALSE(called);
    EXPECT_EQ(o->getComponents<Tween>().size(), 1u);

    Tween::RemoveTween(o, TweenType::PositionY);
    runner.frame();
    EXPECT_TRUE(o->getComponents<Tween>().empty());
}

TEST_F(TweenTest, RotateAroundTurnsAboutThePointAndARotationPointTweenMovesThePoint) {
    SceneObject* o = runner.world().createObject("Arm");
    o->transform().localPosition = {1, 0, 0};
    // The turn is by angleSoFar - a: a positive angle about +z goes clockwise on screen.
    Tween* rot = Tween::RotateAround(o, Vec3{0, 0, 0}, Vec3{0, 0, 1}, 90, TweenStyle::Linear, 200);
    runner.frames(5);
    EXPECT_NEAR(o->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, -1, 1e-4f);
    EXPECT_NEAR(o->transform().localEulerAngles.z, 270, 1e-3f);
    EXPECT_EQ(Tween::GetTween(o, TweenType::Rotation), nullptr);

    // Only a Rotation tween takes a rotation point.
    Tween* scale = Tween::ScaleX(o, TweenStyle::Linear, 1, 1, 100);
    EXPECT_EQ(scale->TweenRotationPoint(TweenStyle::Linear, {}, {}, 100), nullptr);
    EXPECT_TRUE(runner.logged(
        "Cannot set a TweenType.RotationPoint on a Tween that is not a TweenType.Rotation."));

    rot = Tween::RotateAround(o, Vec3{0, 0, 0}, Vec3{0, 0, 1}, 360, TweenStyle::Linear, 1000);
    Tween* moving = rot->TweenRotationPoint(TweenStyle::Linear, {0, 0, 0}, {10, 0, 0}, 500);
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->tweenType, TweenType::RotationPoint);
    runner.frames(6);  // 250 ms
    EXPECT_NEAR(rot->point.x, 5, 1e-3f);
    runner.frames(10);
    EXPECT_FLOAT_EQ(rot->point.x, 10);

    // Without its Rotation tween a RotationPoint tween removes itself.
    Tween::RemoveTween(o, TweenType::Rotation);
    Tween* orphan = Tween::CreateTween(o, TweenType::RotationPoint, TweenStyle::Linear, 0, 1, 500,
                                       LoopType::None);
    ASSERT_NE(orphan, nullptr);
    runner.frames(2);
    EXPECT_EQ(Tween::GetTween(o, TweenType::RotationPoint), nullptr);
}

// The pivot object of a turn is destroyed halfway: the turn goes on about where the pivot last
// was (the old tween read the freed pivot's transform every frame).
TEST_F(TweenTest, ATurnAboutADestroyedPivotGoesOnAboutItsLastPlace) {
    SceneObject* pivot = runner.world().createObject("Hub");
    pivot->transform().localPosition = {5, 0, 0};
    SceneObject* o = runner.world().createObject("Arm");
    o->transform().localPosition = {6, 0, 0};
    Tween::RotateAround(o, pivot, Vec3{0, 0, 1}, 180, TweenStyle::Linear, 400);
    runner.frames(3);  // 100 ms: a quarter of the turn
    runner.world().destroy(pivot);
    runner.frames(10);
    EXPECT_EQ(Tween::GetTween(o, TweenType::Rotation), nullptr);
    EXPECT_NEAR(o->transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 0, 1e-3f);
}

TEST_F(TweenTest, ColourTweensReachTheGraphicAndReverseSwapsTheColours) {
    SceneObject* o = ui("Word");
    auto* label = o->addComponent<TextLabel>();
    const Color red{1, 0, 0, 1};
    Tween::Colour(label, TweenStyle::Linear, red, red.withAlpha(0), 100, LoopType::Reverse);
    runner.frames(2);
    EXPECT_NEAR(label->color().a, 0.5f, 1e-4f);
    runner.frames(1);  // the turn lands on transparent
    EXPECT_FLOAT_EQ(label->color().a, 0);
    runner.frames(1);  // and comes back towards opaque
    EXPECT_NEAR(label->color().a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(label->color().r, 1);
}

}  // namespace

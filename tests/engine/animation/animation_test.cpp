// Animation players: values at a time, playback by name, default clip, initial pose, clip events.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

class EventSink : public Component {
  public:
    std::vector<std::string> heard;
    EventSink() {
        onMessage("Ping", &EventSink::ping);
        onMessage("Count", &EventSink::count);
        onMessage("Switch", &EventSink::switchClip);
    }
    void switchClip() {
        // Adding a clip moves the clip list under the running playback.
        auto* p = object().getComponent<AnimationPlayer>();
        p->addClip(AnimationClip("Other", 5));
        p->play("Other");
    }
    void ping() { heard.push_back("ping@" + std::to_string(Time::frameCount())); }
    void count(int n) { heard.push_back("count" + std::to_string(n)); }
};

TEST(AnimationTrackTest, ValueAtATimeFollowsTheInterpolation) {
    struct Case {
        KeyInterp interp;
        float t;
        float expected;
    } cases[] = {
        {KeyInterp::Linear, -1, 10},    // before the first key
        {KeyInterp::Linear, 0.5f, 15},  // halfway up
        {KeyInterp::Linear, 1.5f, 15},  // halfway down
        {KeyInterp::Linear, 9, 10},     // after the last key
        {KeyInterp::Step, 0.99f, 10},
        {KeyInterp::Step, 1, 20},
        {KeyInterp::Smooth, 0.25f, 10 + 10 * 0.15625f},
        {KeyInterp::Smooth, 0.5f, 15},
    };
    for (const Case& c : cases) {
        AnimationTrack tr{"", AnimProperty::ScaleX, {{0, 10}, {1, 20}, {2, 10}}, c.interp};
        EXPECT_NEAR(tr.evaluate(c.t), c.expected, 1e-4f)
            << static_cast<int>(c.interp) << " " << c.t;
    }
}

class AnimationPlayerTest : public ::testing::Test {
  protected:
    // A card: the player on the root animates its children "Tapa" and "Interior".
    void SetUp() override {
        SceneRegistry::add("AnimEmpty", [](World&) {});
        ASSERT_TRUE(runner.load("AnimEmpty"));
        card = runner.world().createObject("Card");
        tapa = runner.world().createObject("Tapa", card);
        interior = runner.world().createObject("Interior", card);
        interior->transform().localScale = {0, 1, 1};
        interior->transform().localPosition = {3, 4, 0};
        player = card->addComponent<AnimationPlayer>();
        player->addClip(AnimationClip("AbrirTapa")
                            .track("Tapa", AnimProperty::ScaleX, {{0, 1}, {0.5f, 0}})
                            .track("Interior", AnimProperty::ScaleX, {{0, 0}, {0.5f, 0}, {1, 1}}));
        player->addClip(
            AnimationClip("Nudge", 2)
                .track("Interior", AnimProperty::PositionY, {{0, 4}, {1, 8}})
                .track("Tapa", AnimProperty::Active, {{0, 1}, {0.5f, 0}}, KeyInterp::Step));
    }
    SceneRunner runner{SceneRunner::Options{.dt = 0.1}};
    SceneObject* card = nullptr;
    SceneObject* tapa = nullptr;
    SceneObject* interior = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(AnimationPlayerTest, PlayingAClipByNameMovesItsTracksOverTimeAndEndsOnTheLastFrame) {
    EXPECT_FLOAT_EQ(player->clipLength("AbrirTapa"), 1.0f);
    EXPECT_FLOAT_EQ(player->clipLength("Nudge"), 2.0f);  // an explicit length outlasts the keys
    EXPECT_FLOAT_EQ(player->clipLength("Nope"), 0.0f);

    player->play("AbrirTapa");
    EXPECT_FLOAT_EQ(tapa->transform().localScale.x, 1);
    runner.frames(3);  // 0.3 s
    EXPECT_NEAR(tapa->transform().localScale.x, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(interior->transform().localScale.x, 0);
    runner.frames(5);  // 0.8 s
    EXPECT_FLOAT_EQ(tapa->transform().localScale.x, 0);
    EXPECT_NEAR(interior->transform().localScale.x, 0.6f, 1e-4f);
    EXPECT_TRUE(player->isPlaying());
    runner.frames(3);  // past the end: exactly the last keys, and the pose holds
    EXPECT_FLOAT_EQ(interior->transform().localScale.x, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentClip(), "AbrirTapa");

    player->play("Nope");
    EXPECT_TRUE(runner.logged("has no clip Nope"));
    EXPECT_EQ(player->currentClip(), "AbrirTapa");
}

TEST_F(AnimationPlayerTest, ResetGoesBackToThePoseBeforeTheFirstPlay) {
    player->play("AbrirTapa");
    runner.frames(12);
    player->play("Nudge");
    runner.frames(8);
    ASSERT_FALSE(tapa->activeSelf());
    ASSERT_NEAR(interior->transform().localPosition.y, 7.2f, 1e-4f);
    // Moved by hand after the first play: not part of the remembered pose, so it stays.
    interior->transform().localPosition.x = 9;

    player->resetToInitialPose();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(tapa->activeSelf());
    EXPECT_FLOAT_EQ(tapa->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(interior->transform().localScale.x, 0);
    EXPECT_FLOAT_EQ(interior->transform().localPosition.y, 4);
    EXPECT_FLOAT_EQ(interior->transform().localPosition.x, 9);
    runner.frames(3);
    EXPECT_FLOAT_EQ(tapa->transform().localScale.x, 1) << "nothing plays after a reset";

    // The remembered pose is the first one, not the one before the latest play.
    player->play("AbrirTapa");
    runner.frames(12);
    player->resetToInitialPose();
    EXPECT_FLOAT_EQ(interior->transform().localScale.x, 0);
}

TEST_F(AnimationPlayerTest, EnablingPlaysTheDefaultClipFromItsStartAndDisablingStops) {
    player->setEnabled(false);
    player->defaultClip = "AbrirTapa";
    player->setEnabled(true);
    EXPECT_TRUE(player->isPlaying());
    runner.frames(3);
    player->setEnabled(false);
    runner.frames(3);
    EXPECT_NEAR(tapa->transform().localScale.x, 0.4f, 1e-4f) << "disabled players stand still";
    player->setEnabled(true);
    EXPECT_FLOAT_EQ(tapa->transform().localScale.x, 1) << "re-enabling starts over";

    // Copies of a template carry the clips and play on their own.
    card->setActive(false);
    SceneObject* copy = runner.world().instantiate(*card);
    runner.frames(2);
    EXPECT_NEAR(copy->find("Tapa")->transform().localScale.x, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(tapa->transform().localScale.x, 1);
}

TEST_F(AnimationPlayerTest, EventsFireOnceAsPlaybackPassesThemAndLoopsRepeatThem) {
    auto* sink = card->addComponent<EventSink>();
    player->addClip(
        AnimationClip("Blink", 0.45f).event(0, "Ping").event(0.22f, "Count", 7).looping());
    player->addClip(AnimationClip("Once", 0.2f).event(0.2f, "Ping").then("Blink"));
    player->play("Blink");
    runner.frames(8);  // 0.8 s: a full loop and most of the second
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"ping@1", "count7", "ping@5", "count7"}));
    EXPECT_TRUE(player->isPlaying());

    sink->heard.clear();
    player->play("Once");
    runner.frames(2);
    EXPECT_EQ(player->currentClip(), "Blink") << "a finished clip goes on with its next one";
    EXPECT_EQ(sink->heard.size(), 1u);

    // A handler that plays another clip takes over: the rest of the old clip's events are off.
    sink->heard.clear();
    player->addClip(AnimationClip("Chain").event(0.1f, "Switch").event(0.1f, "Ping").then("Blink"));
    player->play("Chain");
    runner.frames(3);
    EXPECT_EQ(player->currentClip(), "Other");
    EXPECT_TRUE(sink->heard.empty());
}

TEST_F(AnimationPlayerTest, UiTracksMoveTheAnchoredPositionAndFadeWidgetsOrTheirGroup) {
    World& w = runner.world();
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* pipe = createUiObject(w, "Pipe", canvas);
    pipe->rect()->setAnchors({0, 0}, {0, 0});  // anchored to the lower-left corner
    pipe->rect()->setAnchoredPosition({50, 60});
    auto* image = pipe->addComponent<ImageWidget>();
    image->setColor({1, 0, 0, 1});
    auto* label = pipe->addComponent<TextLabel>();
    label->setColor({0, 0, 1, 1});
    SceneObject* panel = createUiObject(w, "Panel", canvas);
    panel->addComponent<ImageWidget>();
    auto* group = panel->addComponent<TransparencyGroup>();

    auto* p = canvas->addComponent<AnimationPlayer>();
    p->addClip(AnimationClip("Show", 1)
                   .track("Pipe", AnimProperty::PositionX, {{0, 50}, {1, 150}})
                   .track("Pipe", AnimProperty::Alpha, {{0, 1}, {1, 0}})
                   .track("Pipe", AnimProperty::ColorG, {{0, 0}, {1, 1}})
                   .track("Panel", AnimProperty::Alpha, {{0, 0}, {1, 1}}));
    p->play("Show");
    runner.frames(5);
    EXPECT_NEAR(pipe->rect()->anchoredPosition().x, 100, 1e-3f);
    EXPECT_FLOAT_EQ(pipe->rect()->anchoredPosition().y, 60);
    // Each graphic keeps the channels the clip does not touch.
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color().g, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(image->color().r, 1);
    EXPECT_FLOAT_EQ(label->color().b, 1);
    EXPECT_NEAR(label->color().a, 0.5f, 1e-4f);
    // With a transparency group the alpha is the group's, and the widget stays opaque.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(panel->getComponent<ImageWidget>()->color().a, 1);

    p->resetToInitialPose();
    EXPECT_FLOAT_EQ(pipe->rect()->anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(image->color().a, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

}  // namespace

// Hidden-object scene helpers: the screen-shape table, the press buttons and their click effect,
// the sound toggle and its stored state, the music across a reload, and the colour cycling.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"
#include "games/hidden_objects/hog_effects.h"
#include "games/hidden_objects/hog_game_controller.h"
#include "games/hidden_objects/hog_scene_helpers.h"
#include "tests/support/game_test.h"

using namespace engine;
using namespace HiddenObjectGame;

namespace {

// Exercises the hidden-object helper components at two levels. The ratio, fitting and colour tests
// build a bare World and drive one component directly, so the expected numbers follow from values
// set in the test. The HelpersInScene tests load the Game6_Find scene through a GameRun, then
// press and run the game's time forward to watch delayed messages, links and reloads arrive. Each
// of them calls start() first, as it loads the scene and fills the shared game pointer, and runs a
// frame after adding a component before pressing it.
TEST(HOGAspectRatios, ShapesMatchToTwoDecimals) {
    struct Case {
        Vec2 aspect;
        float camera;
        bool match;
    };
    // Shapes are width to height: 2400/1080 is 2.2222, the same as 20:9, while 2.2 already differs
    // in the second decimal. The {16, 0} row has no finite ratio and must simply not match.
    const Case cases[] = {
        {{16, 9}, 1.7778f, true},      {{16, 9}, 1.6f, false},          {{16, 10}, 1.6f, true},
        {{4, 3}, 1024.0f / 768, true}, {{20, 9}, 2400.0f / 1080, true}, {{20, 9}, 2.2f, false},
        {{19.5f, 9}, 2.1667f, true},   {{18, 9}, 2.0f, true},           {{3, 2}, 1.5f, true},
        {{16, 0}, 1.7778f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HOGAspectRatios::matches(c.aspect, c.camera), c.match)
            << c.aspect.x << ":" << c.aspect.y << " vs " << c.camera;
}

// A camera, a background, a bar and four edges in an otherwise empty world. The z values 7 and -5
// are unusual on purpose: a fit that overwrote z along with x and y would show up in the
// comparisons.
class AspectFit : public ::testing::Test {
  protected:
    AspectFit() : world(World::Options{}) {
        cameraObject = world.createObject("Camera");
        camera = cameraObject->addComponent<Camera>();
        background = world.createObject("Background");
        background->transform().localScale = {1, 1, 7};
        bar = world.createObject("TopBar");
        bar->transform().setPosition({0, 0, -5});
        for (SceneObject*& e : edges) e = world.createObject("Edge");
    }
    // Sets the camera's aspect before calling fit(), which applies the table at once without a
    // frame. Starting values a test wants to see kept or replaced must therefore be set before
    // this call.
    HOGAspectRatios* fitWith(float aspect, std::vector<HOGAspectRatios::CustomAspects> table) {
        camera->setAspect(aspect);
        auto* fit = cameraObject->addComponent<HOGAspectRatios>();
        fit->backgroundObject = background;
        fit->topBarObject = bar;
        fit->edgeBottom = edges[0];
        fit->edgeLeft = edges[1];
        fit->edgeRight = edges[2];
        fit->edgeTop = edges[3];
        fit->customAspect = std::move(table);
        fit->fit();
        return fit;
    }
    // Derives a whole entry from one x, so the positions found after a fit tell which entry was
    // applied. Left and right share y = 1 and differ only in the sign of x, which exposes a swap
    // of the two.
    static HOGAspectRatios::CustomAspects entry(Vec2 aspect, float size, float x) {
        HOGAspectRatios::CustomAspects e;
        e.aspect = aspect;
        e.cameraSize = size;
        e.backgroundScale = {x, 2};
        e.topBarPosition = {x, 4};
        e.bottom = {x, -4};
        e.left = {-x, 1};
        e.right = {x, 1};
        e.top = {x, 3};
        return e;
    }

    World world;
    SceneObject* cameraObject;
    Camera* camera;
    SceneObject* background;
    SceneObject* bar;
    // In the order bottom, left, right, top, as fitWith wires them.
    SceneObject* edges[4];
};

TEST_F(AspectFit, TheLaterOfTwoMatchingEntriesWins) {
    // Entries 0 and 2 both match 1.7778, so size 6 and x 8.5 can only come from the last one;
    // stopping at the first match would give 5 and 7.7.
    fitWith(1.7778f, {entry({16, 9}, 5, 7.7f), entry({4, 3}, 9, 1), entry({16, 9}, 6, 8.5f)});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6);
    EXPECT_EQ(background->transform().localScale, (Vec3{8.5f, 2, 7}));  // z scale kept
    EXPECT_EQ(bar->transform().position(), (Vec3{8.5f, 4, -5}));        // z kept
    EXPECT_EQ(edges[0]->transform().position(), (Vec3{8.5f, -4, 0}));
    EXPECT_EQ(edges[1]->transform().position(), (Vec3{-8.5f, 1, 0}));
    EXPECT_EQ(edges[2]->transform().position(), (Vec3{8.5f, 1, 0}));
    EXPECT_EQ(edges[3]->transform().position(), (Vec3{8.5f, 3, 0}));
}

TEST_F(AspectFit, NoMatchLeavesTheScenesValues) {
    // 1.6 lies between 4:3 (1.3333) and 16:9 (1.7778) and matches neither. The preset size 4 and
    // left edge -3 occur in neither entry, so a wrongly applied one can't go unnoticed.
    camera->orthographicSize = 4;
    edges[1]->transform().setPosition({-3, 0, 0});
    fitWith(1.6f, {entry({16, 9}, 5, 7.7f), entry({4, 3}, 9, 1)});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
    EXPECT_EQ(edges[1]->transform().position(), (Vec3{-3, 0, 0}));
    EXPECT_EQ(background->transform().localScale, (Vec3{1, 1, 7}));
}

class HelpersInScene : public ::testing::Test {
  protected:
    void start(uint32_t seed = 2) {
        // ASSERT returns from this helper only: if the scene fails to start, the test body still
        // goes on, with game left null.
        ASSERT_TRUE(run.start({"Game6_Find", 1, seed}));
        game = run.component<HOGGameController>("Game6_Find");
    }
    // Goes through the main camera to turn the object's world position into a screen point, then
    // presses and releases there, so the tap takes the same input path as a player's. The path
    // must name an existing object.
    void tapWorld(const std::string& path) {
        const Vec3 p = run.find(path)->transform().position();
        const Vec2 at = Camera::main(run.world())->worldToScreenPoint(p).xy();
        run.runner().press(at);
        run.runner().release(at);
    }
    game_test::GameRun run;
    HOGGameController* game = nullptr;
};

TEST_F(HelpersInScene, ClickEffectSwellsAtOnceShrinksPerPhysicsStepAndEndsAtItsOwnSize) {
    start();
    SceneObject* o = run.world().createObject("TestButton");
    o->transform().localScale = {2, 2, 1};
    auto* button = o->addComponent<HOGButtonFunction>();
    button->functionTarget = run.find("Game6_Find");
    button->functionName = "StartTimer";
    button->functionDelay = 0.5f;
    button->soundClick = SoundBank::global().clip("tap");
    button->soundSource = run.find("Game6_Find");
    run.runner().frame();

    button->onMouseDown();
    EXPECT_FLOAT_EQ(o->transform().localScale.x, 2.2f);
    // The swell is a tenth on all three axes, z included: 2 becomes 2.2 and 1 becomes 1.1.
    EXPECT_FLOAT_EQ(o->transform().localScale.z, 1.1f);
    EXPECT_EQ(run.played("tap"), 1);
    const long long steps = run.world().fixedStepCount();
    run.runner().frame();
    const float shrunk = o->transform().localScale.x;
    // Each physics step takes one run.dt() off the scale. The steps are counted rather than
    // assumed, because a frame need not hold exactly one.
    EXPECT_NEAR(2.2f - shrunk, static_cast<float>(run.world().fixedStepCount() - steps) * run.dt(),
                1e-4);
    // A second press mid-shrink swells from the button's own size, not from the swollen one.
    button->onMouseDown();
    EXPECT_FLOAT_EQ(o->transform().localScale.x, 2.2f);
    EXPECT_TRUE(game->isPaused);
    // Long enough for the 0.5 s delay of both presses and for the remaining shrink, which must
    // stop at exactly 2 instead of running below it.
    run.runFor(0.55);
    EXPECT_FALSE(game->isPaused);  // the message went after the delay
    EXPECT_EQ(o->transform().localScale, (Vec3{2, 2, 1}));

    button->clickEffect = false;
    button->onMouseDown();
    EXPECT_EQ(o->transform().localScale, (Vec3{2, 2, 1}));
}

TEST_F(HelpersInScene, OpenUrlAndEmptyActionsAfterTheirDelay) {
    start();
    SceneObject* o = run.world().createObject("Links");
    auto* link = o->addComponent<HOGButtonOpenURL>();
    EXPECT_FALSE(link->urlName.empty());
    link->urlName = "https://example.org/more";
    auto* none = o->addComponent<HOGButtonFunction>();  // no target, no name: nothing
    // A target destroyed before the press reads empty: the press skips it.
    SceneObject* target = run.world().createObject("Target");
    auto* gone = o->addComponent<HOGButtonFunction>();
    gone->functionTarget = target;
    gone->functionName = "StartTimer";
    gone->soundSource = target;
    run.world().destroy(target);
    run.runner().frame();
    link->onMouseDown();
    none->onMouseDown();
    gone->onMouseDown();
    // The run's links service records addresses instead of opening them; the cast relies on that.
    auto& links = static_cast<RecordingLinks&>(*run.world().services().links);
    // Nothing at 0.4 s and one link by 0.6 s brackets the button's default delay, which this test
    // leaves unset. The single entry also shows that the other two buttons opened nothing.
    run.runFor(0.4);
    EXPECT_TRUE(links.opened().empty());
    run.runFor(0.2);
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], "https://example.org/more");
}

TEST_F(HelpersInScene, LoadLevelLoadsItsSceneAfterTheDelay) {
    start();
    // A Ref turns empty when its object is destroyed, so it can still be asked after the reload,
    // when a raw pointer would dangle.
    const Ref<SceneObject> before = run.find("Game6_Find");
    auto* load = run.world().createObject("Again")->addComponent<HOGButtonLoadLevel>();
    load->levelName = "Game6_Find";
    run.runner().frame();
    load->onMouseDown();
    run.runFor(0.4);
    EXPECT_TRUE(before);
    run.runFor(0.2);
    EXPECT_FALSE(before);  // the first visit's objects are gone
    EXPECT_NE(run.find("Game6_Find"), nullptr);
}

TEST_F(HelpersInScene, SoundToggleStoresZeroThenRestoresAndAReloadKeepsIt) {
    start();
    auto* source = run.component<AudioSource>("Game6_Find");
    auto* sprite = run.component<SpriteRenderer>("TopBar/Base/SoundToggle");
    SettingsStore& store = run.world().settings();
    EXPECT_FLOAT_EQ(source->volume, 1);
    // The fallback of -1 tells a stored 1 from a missing key.
    EXPECT_FLOAT_EQ(store.getFloat("SoundVolume", -1), 1);

    tapWorld("TopBar/Base/SoundToggle");
    EXPECT_FLOAT_EQ(source->volume, 0);
    EXPECT_FLOAT_EQ(store.getFloat("SoundVolume", -1), 0);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.5f);
    EXPECT_FLOAT_EQ(game->timeLeft, 15);  // a press on the toggle is no miss
    EXPECT_EQ(run.played("wrong"), 0);

    tapWorld("TopBar/Base/SoundToggle");
    EXPECT_FLOAT_EQ(source->volume, 1);
    EXPECT_FLOAT_EQ(store.getFloat("SoundVolume", -1), 1);
    EXPECT_FLOAT_EQ(sprite->color().a, 1);
    // The count covers both presses so far, so the one that muted the game added nothing.
    EXPECT_EQ(run.played("tap"), 1);  // heard once the sound is back

    tapWorld("TopBar/Base/SoundToggle");
    run.world().loadScene("Game6_Find");
    run.runner().frame();
    run.runner().frame();
    // Looked up again, since source and sprite belonged to the scene that was replaced.
    EXPECT_FLOAT_EQ(run.component<AudioSource>("Game6_Find")->volume, 0);
    EXPECT_FLOAT_EQ(run.component<SpriteRenderer>("TopBar/Base/SoundToggle")->color().a, 0.5f);
}

TEST_F(HelpersInScene, OneMusicObjectAfterAReloadAndItsTuneNeverRestarts) {
    start();
    std::vector<SceneObject*> music = run.world().findAllWithTag("Music");
    ASSERT_EQ(music.size(), 1u);
    SceneObject* first = music[0];
    EXPECT_TRUE(first->getComponent<AudioSource>()->isPlaying());
    // Two reloads, each checked for the same single object: a leftover second copy fails the size
    // check, a replacement fails the pointer check.
    for (int visit = 0; visit < 2; ++visit) {
        run.world().loadScene("Game6_Find");
        run.runner().frame();
        run.runner().frame();
        music = run.world().findAllWithTag("Music");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0], first);
        EXPECT_NE(run.find("Game6_Find"), nullptr);
    }
    EXPECT_EQ(run.played("tune"), 1);
    EXPECT_TRUE(first->getComponent<AudioSource>()->isPlaying());
}

TEST(HOGAnimateColors, StepsEveryChangeTimeBlendsAndHoldsColourZeroWhilePaused) {
    World world(World::Options{});
    SceneObject* o = world.createObject("Clock");
    auto* sprite = o->addComponent<SpriteRenderer>();
    auto* text = o->addComponent<WorldText>();
    auto* colors = o->addComponent<HOGAnimateColors>();
    const Color a{1, 1, 1, 1}, b{1, 0, 0, 1}, c{0, 0, 1, 1};
    colors->colorList = {a, b, c};
    colors->changeTime = 0.5f;
    colors->changeSpeed = 4;
    colors->isLooping = false;
    world.frame(0.1);                  // start sets colour 0, the frame's step blends from it
    EXPECT_EQ(colors->colorIndex, 1);  // the first step is taken at once
    // Speed 4 times 0.1 s moves the colour 0.4 of the way from white to red, so green drops from 1
    // to 0.6.
    EXPECT_NEAR(sprite->color().g, 1 - 0.4f, 1e-5);  // a quarter of the way... per 0.1 s at 4
    EXPECT_NEAR(text->color().g, 1 - 0.4f, 1e-5);
    // Three seconds span six change times, enough to wrap round if looping were on, and leave the
    // blend time to settle on blue.
    for (int i = 0; i < 30; ++i) world.frame(0.1);
    EXPECT_EQ(colors->colorIndex, 2);  // not looping: stays on the last
    EXPECT_NEAR(sprite->color().b, 1, 1e-3);
    world.sendMessage(o, "Pause", true);
    world.frame(0.1);
    // Exact equality: pausing sets colour 0 outright, with no blend towards it.
    EXPECT_EQ(sprite->color(), a);
    EXPECT_EQ(text->color(), a);
}

}  // namespace

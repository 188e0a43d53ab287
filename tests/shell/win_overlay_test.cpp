// The win and lose overlays: timeline, texts per language, leaving, adverts and the confetti.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/particles/particles.h"
#include "engine/render/display.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/game_helper.h"
#include "shell/game_scene_kit.h"
#include "shell/overlay_particles.h"
#include "shell/win_script.h"

using namespace engine;

namespace {

// Opens the win and lose overlays in a small registered scene and steps simulated time to see when
// title, menu and confetti change. Activating a layer starts its timeline; the sound and advert
// recorders and the two counters here show what it set off. Objects are looked up by path at each
// use, because a scene load replaces them.
int gameBuilds = 0;
int buttonClicks = 0;

// A game scene as the games build it: its own canvas with a button, the brain meter, and the
// overlays on top.
void buildGame(World& w, bool withLose) {
    // Counted in the builder so that a reload can be seen even though the active scene's name
    // stays the same.
    ++gameBuilds;
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* b = createUiObject(w, "Button", canvas);
    b->rect()->sizeDelta = {300, 300};
    b->addComponent<ImageWidget>();
    b->addComponent<Button>()->addListener([] { ++buttonClicks; });
    game_scene::addBrainMeter(w, canvas);
    game_scene::addWinOverlay(w);
    if (withLose) game_scene::addLoseOverlay(w);
}

// Starts each test with zeroed counters and OverlayGame loaded and run for one frame, both
// overlays still closed.
class WinOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("OverlayGame", [](World& w) { buildGame(w, true); });
        // The place that Exit and the back key lead to; it only has to exist under this name.
        SceneRegistry::add("MainMenu", [](World& w) { w.createObject("Menu"); });
        gameBuilds = 0;
        buttonClicks = 0;
        sounds = AudioSystem::installRecorder(runner.world());
        ASSERT_TRUE(runner.load("OverlayGame"));
        runner.frame();
    }

    RecordingAdverts& ads() {
        // The cast is unchecked and relies on the runner's world having a RecordingAdverts as its
        // advert service.
        return static_cast<RecordingAdverts&>(*runner.world().services().adverts);
    }
    SceneObject* win() { return runner.find("Overlays/WinLayer"); }
    SceneObject* lose() { return runner.find("Overlays/LoseLayer"); }
    ParticleEmitter* confetti() {
        return runner.component<ParticleEmitter>("Overlays/WinLayer/Confetti");
    }
    ParticleEmitter* stars() {
        return runner.component<ParticleEmitter>("Overlays/WinLayer/Confetti/Stars");
    }
    std::string text(const std::string& path) {
        auto* l = runner.component<TextLabel>(path);
        // A missing label yields a marker text, so a wrong path shows up as a failed comparison
        // and not as a null dereference.
        return l ? l->text : "<missing>";
    }
    // Opens an overlay and runs until `t` seconds after it opened.
    void openAndRun(SceneObject* layer, double t) {
        // Opening work such as sound, texts and the advert request happens inside this call; only
        // the timed steps need the frames that follow.
        layer->setActive(true);
        runner.seconds(t);
    }

    SceneRunner runner;
    RecordingAudioBackend* sounds = nullptr;
};

TEST_F(WinOverlayTest, WinTimelineAndTextsPerLanguage) {
    struct Case {
        int idioma;
        const char *win, *cont, *exit;
    };
    const Case cases[] = {{1, "GOOD JOB!", "Continue", "Exit"},
                          {2, "¡BIEN HECHO!", "Continuar", "Salir"},
                          {3, "BEM FEITO!", "Continuar", "Sair"},
                          {0, "BEM FEITO!", "Continuar", "Sair"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idioma);
        GameHelper::IDIOMA = c.idioma;
        // Loading again gives every language a closed overlay with its timeline at zero.
        ASSERT_TRUE(runner.load("OverlayGame"));
        sounds->clear();
        // Requests add up over the loop, so each case compares against its own starting count.
        const int requests = ads().requests();

        win()->setActive(true);
        EXPECT_EQ(ads().requests(), requests + 1) << "an advert is requested on opening";
        EXPECT_EQ(sounds->count("win"), 1);
        EXPECT_EQ(sounds->count("lose"), 0);
        EXPECT_EQ(text("Overlays/WinLayer/Text"), c.win);
        EXPECT_EQ(text("Overlays/WinLayer/Menu/Continue/Label"), c.cont);
        EXPECT_EQ(text("Overlays/WinLayer/Menu/Exit/Label"), c.exit);
        EXPECT_TRUE(runner.find("Overlays/WinLayer/Text")->activeInHierarchy());
        EXPECT_FALSE(runner.find("Overlays/WinLayer/Menu")->activeSelf());
        runner.frame();
        EXPECT_EQ(text("Overlays/WinLayer/TextShadow"), c.win) << "the title's shadow";
        EXPECT_TRUE(runner.find("Overlays/WinLayer/TextShadow")->activeSelf());

        // One frame has already run since opening, so its dt is taken off to land on 1.75 s. The
        // next steps reach 1.85 and 2.85 s.
        runner.seconds(1.75 - runner.dt());
        EXPECT_FALSE(confetti()->isEmitting()) << "no confetti before 1.8 s";
        runner.seconds(0.1);
        EXPECT_TRUE(confetti()->isEmitting());
        EXPECT_TRUE(stars()->isEmitting()) << "child emitters play too";
        EXPECT_TRUE(confetti()->looping);
        runner.seconds(1.0);
        EXPECT_GT(confetti()->particleCount(), 0u);

        // Runs 2.1 s from 2.85 to 4.95 s, just short of the menu; the 0.1 s after it crosses the 5
        // s mark.
        runner.seconds(5.0 - 2.85 - 0.05);
        EXPECT_FALSE(runner.find("Overlays/WinLayer/Menu")->activeSelf()) << "menu before 5 s";
        runner.seconds(0.1);
        EXPECT_FALSE(runner.find("Overlays/WinLayer/Text")->activeSelf());
        EXPECT_TRUE(runner.find("Overlays/WinLayer/Menu")->activeInHierarchy());
        EXPECT_FALSE(runner.find("Overlays/WinLayer/TextShadow")->activeSelf());
        // Both labels take one size, and the longer word still fits inside its button.
        auto* cont = runner.component<TextLabel>("Overlays/WinLayer/Menu/Continue/Label");
        auto* exit = runner.component<TextLabel>("Overlays/WinLayer/Menu/Exit/Label");
        EXPECT_EQ(cont->fontSize, exit->fontSize);
        EXPECT_GE(cont->fontSize, 40);
        // Measures the text at the size the label ended up with, since a shared size must suit the
        // longer of the two words.
        const float wide = Display::measurerOf(runner.world())
                               .measure(cont->text, cont->font, static_cast<float>(cont->fontSize))
                               .x;
        EXPECT_LE(wide, cont->object().rect()->width());
        EXPECT_FALSE(confetti()->isEmitting());
        EXPECT_FALSE(stars()->isEmitting());
        EXPECT_FALSE(confetti()->looping);
        EXPECT_GT(confetti()->particleCount(), 0u) << "live confetti falls out naturally";
        EXPECT_EQ(sounds->count("win"), 1);
    }
}

TEST_F(WinOverlayTest, LoseOverlayHidesItsTextAtOnceAndNeverTouchesTheConfetti) {
    GameHelper::IDIOMA = 2;
    lose()->setActive(true);
    EXPECT_EQ(sounds->count("lose"), 1);
    EXPECT_EQ(sounds->count("win"), 0);
    // Checked with no frame in between: unlike the win title, this text is hidden as part of
    // opening.
    EXPECT_FALSE(runner.find("Overlays/LoseLayer/Text")->activeSelf());
    EXPECT_EQ(runner.find("Overlays/LoseLayer/Confetti"), nullptr);
    EXPECT_EQ(text("Overlays/LoseLayer/Menu/Exit/Label"), "Salir");
    runner.seconds(4.9);
    EXPECT_FALSE(runner.find("Overlays/LoseLayer/Menu")->activeSelf());
    // The scene's only particle player belongs to the (closed) win overlay: untouched.
    EXPECT_FALSE(confetti()->isEmitting());
    runner.seconds(0.2);
    EXPECT_TRUE(runner.find("Overlays/LoseLayer/Menu")->activeInHierarchy());
    EXPECT_FALSE(confetti()->isEmitting());
    EXPECT_FALSE(confetti()->looping);
}

TEST_F(WinOverlayTest, ContinueWithNoAdvertReloadsTheActiveSceneAtOnce) {
    auto* brain = runner.component<ImageWidget>("Canvas/BrainMeter/Fill");
    // A fill other than zero, so that the empty meter after the reload proves the scene was
    // rebuilt.
    brain->setFillAmount(0.7f);
    openAndRun(win(), 5.1);
    // Taken after opening, because opening already makes one advert request of its own.
    const int builds = gameBuilds, requests = ads().requests();
    ASSERT_FALSE(ads().isLoaded());

    ASSERT_TRUE(runner.click("Overlays/WinLayer/Menu/Continue"));
    EXPECT_EQ(ads().shows(), 0);
    EXPECT_EQ(ads().requests(), requests + 1) << "a fresh advert starts loading";
    EXPECT_EQ(runner.world().activeSceneName(), "OverlayGame");
    EXPECT_EQ(gameBuilds, builds + 1);
    EXPECT_FALSE(win()->activeSelf());
    // Looked up again because the reload destroyed the widget that brain points to.
    EXPECT_FLOAT_EQ(runner.component<ImageWidget>("Canvas/BrainMeter/Fill")->fillAmount(), 0);
    EXPECT_TRUE(runner.logged("*** ShowIntestitial"));
}

TEST_F(WinOverlayTest, ExitShowsALoadedAdvertAndGoesToTheMainMenu) {
    openAndRun(lose(), 5.1);
    // Completes the request made when the overlay opened, so an advert is ready by the time Exit
    // is clicked.
    ads().finishLoading();
    ASSERT_TRUE(runner.click("Overlays/LoseLayer/Menu/Exit"));
    EXPECT_EQ(ads().shows(), 1);
    EXPECT_EQ(runner.world().activeSceneName(), "MainMenu");
}

TEST_F(WinOverlayTest, TheBackKeyLeavesLikeExitAlsoBeforeTheMenuShows) {
    struct Case {
        bool win;
        double after;  // seconds since the overlay opened
    };
    // The times lie on both sides of the 5 s menu. At 5.2 s the exit button is showing as well, so
    // a key answered by both overlay and button would give two taps.
    for (const Case c :
         {Case{false, 0.5}, Case{false, 4.8}, Case{true, 2.0}, Case{false, 5.2}, Case{true, 5.2}}) {
        SCOPED_TRACE(testing::Message() << (c.win ? "win " : "lose ") << c.after);
        ASSERT_TRUE(runner.load("OverlayGame"));
        runner.frame();
        // Cleared after the load and before opening, so the tap count below belongs to this case
        // alone.
        sounds->clear();
        openAndRun(c.win ? win() : lose(), c.after);
        ads().finishLoading();
        const int shows = ads().shows();
        ASSERT_TRUE(runner.key("escape"));
        EXPECT_EQ(runner.world().activeSceneName(), "MainMenu");
        EXPECT_EQ(sounds->count("tap"), 1) << "one answer, not two";
        EXPECT_EQ(ads().shows(), shows + 1) << "as the exit button does";
    }
}

TEST_F(WinOverlayTest, TheOverlayTakesEveryTouchMeantForTheGame) {
    ASSERT_TRUE(runner.click("Canvas/Button"));
    EXPECT_EQ(buttonClicks, 1);
    openAndRun(win(), 1);
    // The click call still succeeds with the overlay on top; the unchanged counter is what shows
    // that the button did not get it.
    ASSERT_TRUE(runner.click("Canvas/Button"));
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(runner.world().activeSceneName(), "OverlayGame") << "a tap is not the back key";
    // Brings the overlay to 5.1 s, so the block is also checked with the menu showing.
    runner.seconds(4.1);
    ASSERT_TRUE(runner.click("Canvas/Button"));
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(WinOverlayTest, ConfettiOfAReloadedSceneIsFoundAfresh) {
    openAndRun(win(), 2.0);
    // Makes sure a player is held before the reload, otherwise the second opening would have
    // nothing stale to get past.
    ParticlesPlayer* first = OverlayParticles::player();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(confetti()->isEmitting());

    // Reloading destroys the held player; the next opening must use the new scene's one.
    runner.world().loadScene("OverlayGame");
    runner.frame();
    openAndRun(win(), 2.0);
    EXPECT_TRUE(confetti()->isEmitting());
    // Compared with the new scene's component and not with first, whose address could be reused by
    // the new object.
    EXPECT_EQ(OverlayParticles::player(),
              runner.component<ParticlesPlayer>("Overlays/WinLayer/Confetti"));
}

TEST_F(WinOverlayTest, ASceneWithoutAPlayerShowsNoParticlesAndDoesNotFail) {
    SceneRegistry::add("Bare", [](World& w) { w.createObject("Nothing"); });
    ASSERT_TRUE(runner.load("Bare"));
    // Neither call may depend on a player being there: the load has removed the one from
    // OverlayGame and Bare has none.
    OverlayParticles::ShowContinuousParticles();
    OverlayParticles::StopContinuousParticles();
    EXPECT_EQ(OverlayParticles::player(), nullptr);
    EXPECT_EQ(OverlayParticles::displayer(), nullptr);
}

}  // namespace

namespace {

TEST_F(WinOverlayTest, ACopyOfTheOverlayDrivesItsOwnTextAndMenu) {
    GameHelper::IDIOMA = 2;
    // Nobody activates the copy, yet its timeline runs: a copy of the closed layer comes up open,
    // under the same parent as the original.
    SceneObject* copy = runner.world().instantiate(*win(), win()->parent());
    runner.seconds(5.1);
    EXPECT_FALSE(win()->activeSelf()) << "the original stays closed";
    EXPECT_EQ(text("Overlays/WinLayer/Text"), "GOOD JOB!") << "and keeps its build-time text";
    // Searched from the copy itself, because the full path leads to the original. The original was
    // never opened, so it did not pick up language 2.
    EXPECT_EQ(copy->find("Text")->getComponent<TextLabel>()->text, "¡BIEN HECHO!");
    EXPECT_TRUE(copy->find("Menu")->activeInHierarchy());
    EXPECT_EQ(copy->find("Menu/Exit/Label")->getComponent<TextLabel>()->text, "Salir");
    EXPECT_FALSE(runner.find("Overlays/WinLayer/Menu")->activeSelf());
}

}  // namespace

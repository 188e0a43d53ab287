// The parent area (consent, labels, service buttons), the Exit control and the house advert.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/catalogue.h"
#include "shell/exit.h"
#include "shell/game_helper.h"
#include "shell/game_kit.h"
#include "shell/house_adverts.h"
#include "shell/main_menu.h"
#include "shell/shell_scenes.h"

using namespace engine;

namespace {

// Consent lives in two places these tests compare: the stored GDPR_ACCEPTED setting in the
// runner's world and the static flag GameHelper::GDPR_ACCEPTED. open() builds a new runner, so a
// test picks the stored answer before the scene starts and then reads both.
class ParentAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerShellScenes();
        // The flag is static and outlives a runner, so a value left by an earlier test has to be
        // cleared here.
        GameHelper::GDPR_ACCEPTED = false;
    }
    // With no consent given the setting is left unwritten, as on a fresh install. It is stored
    // before the load because the scene acts on it when it starts. The assertion inside leaves
    // this helper, not the calling test.
    void open(std::optional<int> consent = std::nullopt, int language = 1) {
        SceneRunner::Options o;
        o.language = language;
        runner = std::make_unique<SceneRunner>(o);
        if (consent) runner->world().settings().setInt("GDPR_ACCEPTED", *consent);
        ASSERT_TRUE(runner->load("ParentalScreen"));
        runner->frame();
    }
    // Asks for the state in the hierarchy, so a layer under a hidden parent also counts as not
    // shown. The layer must exist in the loaded scene.
    bool dialogShown() { return runner->find("Canvas/GDPRLayer")->activeInHierarchy(); }
    // The fallback of -1 keeps "nothing stored" apart from a stored 0 (declined) and 1 (accepted).
    int consent() { return runner->world().settings().getInt("GDPR_ACCEPTED", -1); }
    std::string text(const std::string& path) { return runner->component<TextLabel>(path)->text; }

    // Replaced by open(), which destroys the previous world; references taken from it must be
    // fetched again afterwards.
    std::unique_ptr<SceneRunner> runner;
};

TEST_F(ParentAreaTest, ConsentIsAskedUntilAnsweredAndCanBeChangedLater) {
    open();  // fresh install
    EXPECT_TRUE(dialogShown());
    EXPECT_TRUE(GameHelper::GDPR_ACCEPTED) << "unanswered counts as accepted";
    // The logged 2 stands for "no answer stored", while the flag on the next line is already true.
    EXPECT_TRUE(runner->logged("GDPR_ACCEPTED 2"));
    EXPECT_TRUE(runner->logged("BOOL GDPR_ACCEPTED True"));
    // The cast is unchecked and relies on the runner's advert service being the recording one.
    auto& ads = static_cast<RecordingAdverts&>(*runner->world().services().adverts);
    GameHelper::RequestInterstitial();
    // Held as a copy, so the second request below cannot change what it is compared with.
    const std::vector<std::string> devicesBefore = ads.lastTestDevices();

    ASSERT_TRUE(runner->click("Canvas/GDPRLayer/Panel/Decline"));
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(consent(), 0);
    EXPECT_FALSE(GameHelper::GDPR_ACCEPTED);
    GameHelper::RequestInterstitial();
    EXPECT_EQ(ads.lastTestDevices(), devicesBefore) << "adverts do not depend on the answer";

    // The next visit does not ask again, and starts from the stored answer.
    Log::clearCaptured();
    // Loading through the same world keeps the stored 0. The captured log was emptied first, so
    // the lines matched below come from this visit.
    runner->world().loadScene("ParentalScreen");
    runner->frames(2);  // the load ends one frame, the new scene starts in the next
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(runner->logged("GDPR_ACCEPTED 0"));
    EXPECT_TRUE(runner->logged("BOOL GDPR_ACCEPTED False"));

    // The dialog no longer opens by itself once answered, so Privacy is the way to change the
    // answer; accepting then replaces the stored 0 with 1.
    ASSERT_TRUE(runner->click("Canvas/Buttons/Privacy"));
    EXPECT_TRUE(dialogShown());
    ASSERT_TRUE(runner->click("Canvas/GDPRLayer/Panel/Accept"));
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(consent(), 1);
    EXPECT_TRUE(GameHelper::GDPR_ACCEPTED);
}

TEST_F(ParentAreaTest, StoredAnswersSetTheFlagWithoutAsking) {
    // Only a stored 1 gives a true flag: 5 is neither a yes nor a no, yet it counts as answered,
    // so the dialog stays closed and the flag is false.
    for (auto [value, flag] : {std::pair{1, true}, std::pair{0, false}, std::pair{5, false}}) {
        SCOPED_TRACE(value);
        // Starts from the opposite of the expected value, so a scene that left the flag alone
        // would fail.
        GameHelper::GDPR_ACCEPTED = !flag;
        open(value);
        EXPECT_FALSE(dialogShown());
        EXPECT_EQ(GameHelper::GDPR_ACCEPTED, flag);
    }
}

// Language 1 and language 6 both expect the English words, while 2 and 3 replace them. Consent is
// stored as 1 so that the dialog stays closed.
TEST_F(ParentAreaTest, LabelsFollowTheLanguageAndEnglishKeepsTheScenes) {
    struct Case {
        int language;
        const char* rate;
        const char* more;
        const char* share;
    } cases[] = {
        {1, "Rate us", "More games", "Share"},
        {2, "Puntuar", "Más juegos", "Compartir"},
        {3, "Avalie", "Mais jogos", "Compartilhar"},
        {6, "Rate us", "More games", "Share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        open(1, c.language);
        EXPECT_EQ(text("Canvas/Buttons/Rate/Text"), c.rate);
        EXPECT_EQ(text("Canvas/Buttons/MoreGames/Text"), c.more);
        EXPECT_EQ(text("Canvas/Buttons/Share/Text"), c.share);
    }
}

TEST_F(ParentAreaTest, ServiceButtonsOpenTheStoreShareAndGoBack) {
    open(1);
    ASSERT_TRUE(runner->click("Canvas/Buttons/Rate"));
    ASSERT_TRUE(runner->click("Canvas/Buttons/MoreGames"));
    const auto& links = static_cast<RecordingLinks&>(*runner->world().services().links);
    // Comparing whole vectors also checks the order of the two presses and that nothing else was
    // opened.
    EXPECT_EQ(links.opened(), (std::vector<std::string>{GameHelper::URL_ANDROID_MARKET_GAME,
                                                        GameHelper::URL_ANDROID_MARKET_VANTOLI}));
    ASSERT_TRUE(runner->click("Canvas/Buttons/Share"));
    const auto& shared = static_cast<RecordingShare&>(*runner->world().services().share).shared();
    // Asserted rather than expected, because the next lines read the first element.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].title, "Mindora");
    EXPECT_EQ(shared[0].text, GameHelper::URL_ANDROID_PLAYSTORE_GAME);
    EXPECT_EQ(shared[0].subject, "Vantoli games");
    // Back is pressed last, since it leaves the scene that holds the other buttons.
    ASSERT_TRUE(runner->click("Canvas/Back"));
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
}

// Where sharing puts the message on the clipboard (the desktop), the Share button says so for a
// moment in the session's language, then reads "Share" again; where a share sheet opens
// (nothing copied) the button keeps its words.
TEST_F(ParentAreaTest, SharingToTheClipboardSaysCopiedOnTheButton) {
    struct Case {
        int language;
        const char* share;
        const char* copied;
    };
    for (const Case c : {Case{1, "Share", "Copied!"}, Case{2, "Compartir", "¡Copiado!"},
                         Case{3, "Compartilhar", "Copiado!"}}) {
        SCOPED_TRACE(c.language);
        open(1, c.language);
        // Fetched in each turn, because open() has just replaced the world that owns the service.
        auto& share = static_cast<RecordingShare&>(*runner->world().services().share);
        ASSERT_TRUE(runner->click("Canvas/Buttons/Share"));
        EXPECT_EQ(text("Canvas/Buttons/Share/Text"), c.share) << "a share sheet says enough";
        // From here the recorder reports that the text was copied, which is what makes the button
        // change its words; the first press, without it, must leave them alone.
        share.copies = true;
        ASSERT_TRUE(runner->click("Canvas/Buttons/Share"));
        EXPECT_EQ(text("Canvas/Buttons/Share/Text"), c.copied);
        // The second press comes halfway through the message and must restart its time. The next
        // check falls at 0.5 + 1 = 1.5 times kCopiedSeconds, less 0.1 s, after the first press,
        // when a message timed from that press would be over. The last 0.2 s then goes 0.1 s past
        // the restarted end.
        runner->seconds(GameHelper::kCopiedSeconds / 2);
        ASSERT_TRUE(runner->click("Canvas/Buttons/Share"));  // again while it shows
        runner->seconds(GameHelper::kCopiedSeconds - 0.1);
        EXPECT_EQ(text("Canvas/Buttons/Share/Text"), c.copied);
        runner->seconds(0.2);
        EXPECT_EQ(text("Canvas/Buttons/Share/Text"), c.share);
    }
}

// The Exit control in a scene of its own, with the flags under test.
struct ExitSettings {
    // The scene builder captures nothing, so a test hands its flags over through this global and
    // must set them before the scene is loaded. The defaults describe a control that goes to the
    // main menu without an advert.
    bool toMainMenu = true, toExitApp = false;
    std::string sceneName;
    bool showIntestitial = false;
} exitSettings;

TEST(ExitTest, LeavesByItsFlags) {
    registerShellScenes();
    // The builder reads exitSettings when the scene is built, so one registration serves the whole
    // table of cases.
    SceneRegistry::add("ExitScene", [](World& w) {
        SceneObject* canvas = createCanvas(w, "Canvas");
        SceneObject* b = createUiObject(w, "Exit", canvas);
        b->addComponent<ImageWidget>();
        Exit* e = b->addComponent<Exit>();
        e->toMainMenu = exitSettings.toMainMenu;
        e->toExitApp = exitSettings.toExitApp;
        e->sceneName = exitSettings.sceneName;
        e->showIntestitial = exitSettings.showIntestitial;
        b->addComponent<Button>()->addListener(e, &Exit::onTouchExit);
    });
    // An empty scene is enough here, as the test only needs a destination with a name of its own.
    SceneRegistry::add("Elsewhere", [](World&) {});
    // The rows fix the order of precedence: toMainMenu beats both other settings, toExitApp beats
    // sceneName, and sceneName counts when both flags are off. Quitting leaves ExitScene active,
    // because the recorder only counts the call.
    struct Case {
        bool toMainMenu, toExitApp;
        const char* sceneName;
        const char* lands;
        int quits;
    } cases[] = {
        {true, true, "Elsewhere", "MainMenu", 0},
        {false, false, "MainMenu", "MainMenu", 0},
        {false, true, "Elsewhere", "ExitScene", 1},
        {false, false, "Elsewhere", "Elsewhere", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lands);
        exitSettings.toMainMenu = c.toMainMenu;
        exitSettings.toExitApp = c.toExitApp;
        exitSettings.sceneName = c.sceneName;
        exitSettings.showIntestitial = false;
        // A new runner for each case starts the quit and request counts from zero.
        SceneRunner runner;
        ASSERT_TRUE(runner.load("ExitScene"));
        ASSERT_TRUE(runner.click("Canvas/Exit"));
        EXPECT_EQ(runner.world().activeSceneName(), c.lands);
        EXPECT_EQ(static_cast<RecordingApp&>(*runner.world().services().app).quits(), c.quits);
        EXPECT_EQ(static_cast<RecordingAdverts&>(*runner.world().services().adverts).requests(), 0);
    }

    // With the advert flag: a request when the scene starts, a show (if loaded) on leaving.
    exitSettings = ExitSettings{};
    exitSettings.showIntestitial = true;
    SceneRunner runner;
    auto& ads = static_cast<RecordingAdverts&>(*runner.world().services().adverts);
    ASSERT_TRUE(runner.load("ExitScene"));
    runner.frame();
    EXPECT_EQ(ads.requests(), 1);
    // The show depends on a finished load, so the pending request is completed by hand before Exit
    // is pressed.
    ads.finishLoading();
    ASSERT_TRUE(runner.click("Canvas/Exit"));
    EXPECT_EQ(ads.shows(), 1);
    // The first request came when the scene started; the second follows the show, so that another
    // advert is under way.
    EXPECT_EQ(ads.requests(), 2);
    EXPECT_EQ(runner.world().activeSceneName(), "MainMenu");
}

// Stand-in games for the advert to offer: empty frames.
void registerStandInGames() {
    // Scene names come from the catalogue so that they match what the advert looks up. Four games
    // are registered, which leaves three to offer after one of them has been played.
    for (const CatalogueEntry& game : kGameCatalogue)
        if (game.number == 1 || game.number == 4 || game.number == 5 || game.number == 9)
            game_kit::registerGame({game.sceneName, game.number, game_kit::Theme::Sky, false,
                                    [](game_kit::Frame&) {}});
}

TEST(HouseAdvertsTest, LoadsAfterADelayShowsOverTheNextSceneAndClosesAtOnce) {
    registerShellScenes();
    registerStandInGames();
    SceneRunner runner;
    // From here GameHelper's requests and shows reach this service. The pointer is not owned by
    // the test and is used only while the runner lives.
    HouseAdverts* ads = installHouseAdverts(runner.world());
    ASSERT_TRUE(runner.load("ParentalScreen"));
    runner.frame();
    EXPECT_FALSE(ads->isLoaded()) << "nothing before a request";

    GameHelper::RequestInterstitial();
    // One second must be shorter than the load delay for the next show to find nothing ready. The
    // later wait covers a full delay again, so the load is surely over by then.
    runner.seconds(1.0);
    GameHelper::ShowIntestitial();  // still loading: leaving is not held up
    EXPECT_EQ(ads->overlay(), nullptr);
    runner.seconds(HouseAdverts::kLoadMilliseconds / 1000.0 + 0.1);
    ASSERT_TRUE(ads->isLoaded());

    GameHelper::ShowIntestitial();
    GameHelper::ShowIntestitial();  // the second finds the fresh request still loading
    EXPECT_EQ(ads->shows(), 1);
    runner.world().loadScene("MainMenu");
    runner.frame();
    ASSERT_EQ(runner.world().activeSceneName(), "MainMenu");
    SceneObject* overlay = ads->overlay();
    ASSERT_NE(overlay, nullptr) << "the advert covers the scene that starts underneath";
    EXPECT_EQ(overlay->find("Panel/Games")->childCount(),
              static_cast<size_t>(HouseAdverts::kGamesShown));

    // It takes every press: a tap on a game tile under it does nothing.
    const Vec2 tile = *runner.centreOf("Canvas/Games/Game4");
    EXPECT_TRUE(runner.ui().raycast(runner.world(), tile)->isChildOf(*overlay));
    const SceneObject* target = runner.ui().pressTargetAt(runner.world(), tile);
    EXPECT_TRUE(target == nullptr || target->isChildOf(*overlay)) << "nothing of the menu";

    ASSERT_TRUE(runner.click("HouseAdvert/Panel/Close"));
    EXPECT_EQ(ads->overlay(), nullptr);
    EXPECT_EQ(runner.world().find("HouseAdvert"), nullptr);
    EXPECT_NE(runner.ui().pressTargetAt(runner.world(), tile), nullptr);
}

// After a game the advert offers only games there are, never the one just left, and a tap on a
// tile starts that game with its analytics event (none when consent was declined).
TEST(HouseAdvertsTest, ATileStartsItsGameAndTheGameJustPlayedIsNeverOffered) {
    registerShellScenes();
    registerStandInGames();
    // The values are a yes, no answer and a no.
    for (const int consent : {1, 2, 0}) {
        SCOPED_TRACE(consent);
        SceneRunner runner;
        runner.world().settings().setInt("GDPR_ACCEPTED", consent);
        HouseAdverts* ads = installHouseAdverts(runner.world());
        // Three rounds close the advert and the fourth taps a tile, so the exclusion of Game5 is
        // checked at four separate shows.
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(runner.load("Game5_Memory"));
            runner.frame();
            GameHelper::RequestInterstitial();
            runner.seconds(HouseAdverts::kLoadMilliseconds / 1000.0 + 0.1);
            GameHelper::ShowIntestitial();
            ASSERT_NE(ads->overlay(), nullptr);
            SceneObject* games = ads->overlay()->find("Panel/Games");
            EXPECT_EQ(games->childCount(), 3u) << "the three other stand-ins";
            EXPECT_EQ(games->find("Game5"), nullptr);
            for (const char* missing : {"Game2", "Game3", "Game12"})
                EXPECT_EQ(games->find(missing), nullptr) << missing;
            if (round < 3) {
                ASSERT_TRUE(runner.click("HouseAdvert/Panel/Close"));
                continue;
            }
            // Counted just before the tap, so events recorded earlier in the run do not matter.
            const size_t before = runner.world().services().analytics->events().size();
            ASSERT_TRUE(runner.click("HouseAdvert/Panel/Games/Game9"));
            runner.frame();
            EXPECT_EQ(ads->overlay(), nullptr);
            EXPECT_EQ(runner.world().activeSceneName(), "Game9_Maze");
            const auto& events = runner.world().services().analytics->events();
            // Recording is stricter than the flag: an unanswered consent sets
            // GameHelper::GDPR_ACCEPTED to true when the parent area opens, but 2 adds no event
            // here, just as 0 does not.
            if (consent != 1) {
                EXPECT_EQ(events.size(), before) << "recorded only after a yes";
            } else {
                ASSERT_EQ(events.size(), before + 1);
                EXPECT_EQ(events.back().name, "MD_Game9_Maze");
            }
        }
    }
}

// Declining consent keeps play statistics off the record; accepting again resumes them.
TEST_F(ParentAreaTest, ADeclinedConsentRecordsNoAnalyticsAndAcceptingResumes) {
    open(0);
    runner->world().loadScene("MainMenu");
    runner->frame();
    auto* menu = runner->component<MainMenu>("MainMenu");
    ASSERT_NE(menu, nullptr);
    // A reference to the live list, so its size follows later messages; only `before` is a fixed
    // number.
    const auto& events = runner->world().services().analytics->events();
    const size_t before = events.size();
    menu->sendAnalyticsMsg("MD_Game5_Memory");
    EXPECT_EQ(events.size(), before);
    // The setting is changed under the running menu, without a reload, so the second message is
    // recorded only if consent is read anew for each message.
    runner->world().settings().setInt("GDPR_ACCEPTED", 1);
    menu->sendAnalyticsMsg("MD_Game5_Memory");
    EXPECT_EQ(events.size(), before + 1);
}

}  // namespace

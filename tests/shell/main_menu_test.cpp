// The main menu scene: first run, stored settings, the rate dialog, difficulty and language
// choices, the parental gate and starting games from the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/game_helper.h"
#include "shell/game_kit.h"
#include "shell/main_menu.h"
#include "shell/menu_widgets.h"
#include "shell/shell_scenes.h"

using namespace engine;

namespace {

// Events logged when each game scene was built, to see that the event came first.
std::vector<size_t> eventsAtGameStart;

// Each start() builds a new runner and destroys the one before, so a test can start the menu many
// times. The raw pointers sounds and menu go with the current runner; menu is looked up in start()
// alone, so after a later scene load it must not be taken for the new scene's menu.
class MainMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerShellScenes();
        // Two stand-in games; every other tile has no game behind it.
        for (auto [name, number] : {std::pair{"Game4_Sudoku", 4}, std::pair{"Game5_Memory", 5}})
            game_kit::registerGame(
                {name, number, game_kit::Theme::Sky, false, [](game_kit::Frame& f) {
                     // Runs while the game's scene is being built and notes how many events the
                     // log holds then; an event logged after the load would be missing from that
                     // number.
                     eventsAtGameStart.push_back(f.world.services().analytics->events().size());
                 }});
        eventsAtGameStart.clear();
        // Static, so it outlives scenes and runners; without this reset a hold left over from one
        // test could reach the next.
        MainMenu::parentalTouch = false;
    }

    // A runner with the given stored settings, sounds recorded, not yet loaded.
    void makeRunner(const std::vector<std::pair<std::string, int>>& stored = {},
                    double dt = 1.0 / 60.0) {
        SceneRunner::Options o;
        o.dt = dt;
        // Assigning here destroys the former runner, so pointers and references taken from its
        // world end with it.
        runner = std::make_unique<SceneRunner>(o);
        // A parent who agreed to statistics: the menu's events are recorded.
        runner->world().settings().setInt("GDPR_ACCEPTED", 1);
        // Written after the consent above, so a test can pass its own GDPR_ACCEPTED and have it
        // win.
        for (const auto& [key, value] : stored) runner->world().settings().setInt(key, value);
        // Installed before a scene is loaded, so that sounds made while the menu starts are
        // recorded too, such as the tap of a first run.
        sounds = AudioSystem::installRecorder(runner->world());
    }
    // Loads the menu and runs one frame, because the menu does its starting work in the frame
    // after the load. A failed ASSERT in here ends this helper, not the test that called it.
    void start(const std::vector<std::pair<std::string, int>>& stored = {},
               double dt = 1.0 / 60.0) {
        makeRunner(stored, dt);
        ASSERT_TRUE(runner->load("MainMenu"));
        runner->frame();
        menu = runner->component<MainMenu>("MainMenu");
        ASSERT_NE(menu, nullptr);
    }

    // Gives just the names, in the order they were logged; tests that need parameters or values
    // read the analytics list itself.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& e : runner->world().services().analytics->events()) out.push_back(e.name);
        return out;
    }
    // The default of -1 tells a key that was never written from a stored 0.
    int stored(const char* key) { return runner->world().settings().getInt(key, -1); }
    // False for a missing object as well as for one hidden by itself or by a parent, so a mistyped
    // path looks like a closed screen.
    bool active(const char* path) {
        SceneObject* o = runner->find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* path) {
        auto* l = runner->component<TextLabel>(path);
        return l ? l->text : "<none>";
    }
    // The cast is unchecked: it relies on the runner's world having a RecordingApp as its app
    // service.
    RecordingApp& app() { return static_cast<RecordingApp&>(*runner->world().services().app); }

    static constexpr const char* kScreen = "Canvas/DifficultyScreen";
    static constexpr const char* kRate = "Canvas/RateDialog";
    static constexpr const char* kGate = "Canvas/TopBar/btnParental";
    // The least a returning player has stored: the menu opens with neither the difficulty screen
    // nor the rate dialog in the way of clicks.
    const std::vector<std::pair<std::string, int>> kReturning = {{"FIRST_TIME", 0}};

    std::unique_ptr<SceneRunner> runner;
    RecordingAudioBackend* sounds = nullptr;
    MainMenu* menu = nullptr;
};

// With nothing stored, the start itself must write the defaults: language 1, difficulty 1, the
// first-time mark down to 0 and the start count up to 1.
TEST_F(MainMenuTest, FirstRunLogsEasyThenOpensTheDifficultyScreenOnce) {
    start();
    EXPECT_EQ(events(), std::vector<std::string>{"diff_1"});
    EXPECT_TRUE(active(kScreen));
    EXPECT_FALSE(active(kRate));
    EXPECT_EQ(stored("FIRST_TIME"), 0);
    EXPECT_EQ(stored("RATE_COUNT"), 1);
    EXPECT_EQ(stored("LANGUAGE"), 1);
    EXPECT_EQ(stored("DIFICULTAD"), 1);
    EXPECT_EQ(GameHelper::IDIOMA, 1);
    EXPECT_EQ(GameHelper::DIFICULTAD, 1);
    EXPECT_TRUE(app().screenKeptOn());
    EXPECT_EQ(text("Canvas/DifficultyScreen/Panel/Header"), "Select the difficulty");
    EXPECT_EQ(text("Canvas/TopBar/btnDificultad/Text"), "Difficulty");
    EXPECT_EQ(sounds->count("tap"), 1) << "opening the screen taps";

    // Coming back from a game: the screen stays closed, the start is counted.
    runner->world().loadScene("MainMenu");
    runner->frames(2);  // the load ends one frame, the new scene starts in the next
    EXPECT_FALSE(active(kScreen));
    EXPECT_EQ(stored("RATE_COUNT"), 2);
    // The second diff_1 is logged although the screen stayed closed: a start with easy stored logs
    // it by itself.
    EXPECT_EQ(events(), (std::vector<std::string>{"diff_1", "diff_1"}));
}

// Language 7 and difficulty 9 lie outside the known values. They look like Portuguese and hard,
// yet the numbers themselves are kept as stored, not clamped.
TEST_F(MainMenuTest, StoredChoicesAreRestoredWithTheirVisuals) {
    struct Case {
        int language, difficulty;
        const char* opaqueFlag;
        const char* buttonText;
        const char* selected;
        const char* badge;
        Color background;
    } cases[] = {
        {2, 3, "btnEs", "Dificultad", "btnDificil", "ImagenDificil", menu_ui::kHard},
        {3, 2, "btnPt", "Dificuldade", "btnNormal", "ImagenNormal", menu_ui::kNormal},
        {7, 9, "btnPt", "Dificuldade", "btnDificil", "ImagenDificil", menu_ui::kHard},
        {1, 1, "btnUsa", "Difficulty", "btnFacil", "ImagenFacil", menu_ui::kEasy},
    };
    // The language and difficulty are statics shared by all rows, so each row also shows that the
    // stored values replace those of the row before; the last one goes back from 9 to easy.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.difficulty));
        start({{"FIRST_TIME", 0}, {"LANGUAGE", c.language}, {"DIFICULTAD", c.difficulty}});
        EXPECT_EQ(GameHelper::IDIOMA, c.language);
        EXPECT_EQ(GameHelper::DIFICULTAD, c.difficulty);
        // A stored difficulty other than the process's first one is not a close of the screen.
        EXPECT_EQ(events().size(), c.difficulty == 1 ? 1u : 0u);
        for (const char* flag : {"btnUsa", "btnEs", "btnPt"}) {
            auto* raw = runner->component<RawImageWidget>(std::string("Canvas/TopBar/") + flag);
            // The chosen flag is opaque and the other two are faded to 80 of 255, an alpha of
            // about 0.31.
            EXPECT_FLOAT_EQ(raw->color().a, flag == std::string(c.opaqueFlag) ? 1 : 80 / 255.0f)
                << flag;
        }
        EXPECT_EQ(text("Canvas/TopBar/btnDificultad/Text"), c.buttonText);
        for (const char* b : {"btnFacil", "btnNormal", "btnDificil"}) {
            SceneObject* o = runner->find(std::string(kScreen) + "/Panel/" + b);
            const bool chosen = b == std::string(c.selected);
            // Three marks must agree on one choice: the chosen button has full size and no
            // "disabled" overlay, the other two shrink to 0.9 and show theirs.
            EXPECT_FLOAT_EQ(o->transform().localScale.x, chosen ? 1 : 0.9f) << b;
            EXPECT_EQ(o->find("disabled")->activeSelf(), !chosen) << b;
        }
        for (const char* b : {"ImagenFacil", "ImagenNormal", "ImagenDificil"})
            EXPECT_EQ(runner->find(std::string("Canvas/TopBar/btnDificultad/") + b)->activeSelf(),
                      b == std::string(c.badge))
                << b;
        EXPECT_EQ(runner->component<ImageWidget>("Canvas/TopBar/btnDificultad/Background")->color(),
                  c.background);
    }
}

TEST_F(MainMenuTest, RateDialogOpensOnEveryFifteenthStoredCount) {
    // 14 and 16 check both neighbours of a multiple, and 0 is a multiple of 15 that must not open
    // the dialog.
    for (int count : {0, 1, 14, 15, 16, 30, 45}) {
        SCOPED_TRACE(count);
        start({{"FIRST_TIME", 0}, {"RATE_COUNT", count}});
        EXPECT_EQ(active(kRate), count == 15 || count == 30 || count == 45);
        // The dialog goes by the count found at the start, before it is raised: a stored 15 opens
        // it and leaves 16 behind.
        EXPECT_EQ(stored("RATE_COUNT"), count + 1);
    }
}

// The top of int steps back by a whole period: no overflow, and every 15th start still asks.
TEST_F(MainMenuTest, TheStartCounterNeverOverflowsAndKeepsItsRhythm) {
    constexpr int kTop = 2147483647;  // 15 * 143165576 + 7
    int count = kTop - 8;             // a multiple of 15
    // These 20 starts cross the top once: the ninth runs at kTop and the tenth at kTop - 14. The
    // multiple of 15 at kTop - 7 is met before and after the step back, so the dialog is due
    // twice.
    for (int start_ = 0; start_ < 20; ++start_) {
        SCOPED_TRACE(count);
        // Each start has a new runner with its own settings, so the count is carried from one to
        // the next by hand.
        start({{"FIRST_TIME", 0}, {"RATE_COUNT", count}});
        EXPECT_EQ(active(kRate), count % 15 == 0);
        const int next = stored("RATE_COUNT");
        // kTop leaves 7 when divided by 15 and kTop - 14 leaves 8, so stepping back by 14 has the
        // same effect on the rhythm as adding one.
        EXPECT_EQ(next, count == kTop ? kTop - 14 : count + 1);
        // The added 15 keeps the left side of % positive. At the step back, next - count is -14,
        // which becomes 1; an ordinary step gives 16 % 15, also 1.
        EXPECT_EQ((next - count + 15) % 15, 1) << "the residue moves on by one";
        count = next;
    }
}

TEST_F(MainMenuTest, RateDialogSpeaksTheDeviceLanguageNotTheChosenOne) {
    struct Case {
        const char* system;
        const char* question;
        const char* yes;
        const char* no;
    } cases[] = {
        {"Spanish", "Su opinión es importante, ¿le gustaría calificar esta aplicación?", "Si",
         "No"},
        {"Portuguese", "A sua opinião é importante, que gostaria de votar neste aplicativo?", "Sim",
         "Não"},
        {"English", "Do you enjoy Mindora? Would you like to rate this app?", "Yes", "No"},
        {"Catalan", "Do you enjoy Mindora? Would you like to rate this app?", "Yes", "No"},
    };
    // Catalan has no texts of its own and must fall back to the English ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // The count of 30 makes the dialog open by itself, and the stored language 1 differs from
        // the device's in the first two rows.
        makeRunner({{"FIRST_TIME", 0}, {"RATE_COUNT", 30}, {"LANGUAGE", 1}});
        // Set between making the runner and loading the scene, because the dialog is already open
        // after the first frame. That is why start() is not used here, and why menu stays null in
        // this test.
        app().setSystemLanguage(c.system);
        ASSERT_TRUE(runner->load("MainMenu"));
        runner->frame();
        EXPECT_TRUE(active(kRate));
        EXPECT_EQ(text("Canvas/RateDialog/Panel/Question"), c.question);
        EXPECT_EQ(text("Canvas/RateDialog/Panel/Yes/Text"), c.yes);
        EXPECT_EQ(text("Canvas/RateDialog/Panel/No/Text"), c.no);
        EXPECT_EQ(text("Canvas/TopBar/btnDificultad/Text"), "Difficulty") << "menu stays English";
    }
}

// "Yes" leads to the store, out of the app: a child's tap or a short press only shows the hold
// hint; a hold longer than the parents' gate time opens the store page and closes the dialog.
TEST_F(MainMenuTest, RateDialogYesOpensTheStoreOnlyAfterTheParentsHold) {
    // Frames of 1/8 s are exact in binary, so held times add up without rounding and the threshold
    // can be hit precisely.
    start({{"FIRST_TIME", 0}, {"RATE_COUNT", 30}}, 0.125);
    ASSERT_TRUE(active(kRate));
    const auto& links = static_cast<RecordingLinks&>(*runner->world().services().links);
    const Vec2 yes = *runner->centreOf("Canvas/RateDialog/Panel/Yes");
    auto* gauge = runner->component<ImageWidget>("Canvas/RateDialog/Panel/Yes/Gauge");
    ASSERT_NE(gauge, nullptr);

    // A click is a press and a release with no long hold between them, so it counts as a child's
    // tap.
    ASSERT_TRUE(runner->click("Canvas/RateDialog/Panel/Yes"));
    EXPECT_TRUE(links.opened().empty());
    EXPECT_TRUE(active(kRate));
    EXPECT_TRUE(active("Canvas/RateDialog/Panel/HoldHint"));
    EXPECT_EQ(sounds->count("hint"), 1);

    runner->press(yes);
    // The press runs a frame of its own: 1 + 19 frames of 0.125 s make 2.5 s. The gauge is full
    // then, but a release at this point must still not open the store.
    runner->frames(19);  // exactly the gate's 2.5 s: not longer
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    runner->release(yes);
    EXPECT_TRUE(links.opened().empty());
    runner->frames(4);
    EXPECT_EQ(gauge->fillAmount(), 0.0f) << "the gauge ran back";

    runner->press(yes);
    // 1 + 21 frames make 2.75 s, past the threshold, and still nothing may happen until the finger
    // lifts.
    runner->frames(21);
    EXPECT_TRUE(links.opened().empty()) << "never while still held";
    runner->release(yes);
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], GameHelper::URL_ANDROID_MARKET_GAME);
    EXPECT_FALSE(active(kRate));

    // "No" and the back key close it without opening anything.
    for (bool back : {false, true}) {
        // Opened directly, so the start count plays no part, and the dialog is open again for each
        // way of closing it.
        menu->openRateDialog();
        if (back)
            runner->key("escape");
        else
            ASSERT_TRUE(runner->click("Canvas/RateDialog/Panel/No"));
        runner->frame();
        EXPECT_FALSE(active(kRate));
    }
    // Still the single link from the long hold.
    EXPECT_EQ(links.opened().size(), 1u);
}

TEST_F(MainMenuTest, TappingTheChosenDifficultyAgainClosesTheScreen) {
    start();  // first run: the screen is open with easy chosen
    // Easy is chosen at this point, so the first tap on normal changes the choice and the second
    // one finds it chosen already.
    ASSERT_TRUE(runner->click("Canvas/DifficultyScreen/Panel/btnNormal"));
    EXPECT_EQ(GameHelper::DIFICULTAD, 2);
    EXPECT_EQ(stored("DIFICULTAD"), 2);
    EXPECT_TRUE(active(kScreen)) << "another difficulty only selects it";
    // Choosing logs nothing; the event belongs to closing the screen, so diff_2 appears only after
    // the second tap.
    EXPECT_EQ(events(), std::vector<std::string>{"diff_1"});
    EXPECT_EQ(runner->component<ImageWidget>("Canvas/TopBar/btnDificultad/Background")->color(),
              menu_ui::kNormal);

    ASSERT_TRUE(runner->click("Canvas/DifficultyScreen/Panel/btnNormal"));
    EXPECT_FALSE(active(kScreen));
    EXPECT_EQ(events(), (std::vector<std::string>{"diff_1", "diff_2"}));

    // The menu's difficulty button opens it again; OK closes it as chosen.
    ASSERT_TRUE(runner->click("Canvas/TopBar/btnDificultad"));
    EXPECT_TRUE(active(kScreen));
    ASSERT_TRUE(runner->click("Canvas/DifficultyScreen/Panel/OK"));
    EXPECT_FALSE(active(kScreen));
    EXPECT_EQ(events().back(), "diff_2");
}

TEST_F(MainMenuTest, DifficultyScreenTextsFollowTheLanguage) {
    struct Case {
        int language;
        const char* header;
        const char* easy;
        const char* hard;
        const char* footerStart;
    } cases[] = {
        {1, "Select the difficulty", "+3 years", "+10 years", "This is a game for all ages"},
        {2, "Seleccione la dificultad", "+3 años", "+10 años", "Al ser un juego"},
        {3, "Selecione a dificuldade", "+3 anos", "+10 anos", "Este é um jogo"},
        {4, "Selecione a dificuldade", "+3 anos", "+10 anos", "Este é um jogo"},  // unchanged
    };
    // One start serves all rows: the texts are written when the screen opens, so setting the
    // language and opening it again is enough.
    start(kReturning);
    // The order of the rows matters: language 4 has no texts, so its row expects those that row 3
    // left in the labels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        GameHelper::IDIOMA = c.language;
        menu->openDifficultyScreen();
        EXPECT_TRUE(active(kScreen));
        EXPECT_EQ(text("Canvas/DifficultyScreen/Panel/Header"), c.header);
        EXPECT_EQ(text("Canvas/DifficultyScreen/Panel/btnFacil/Text"), c.easy);
        EXPECT_EQ(text("Canvas/DifficultyScreen/Panel/btnDificil/Text"), c.hard);
        // Searching backwards from position 0 can match only at the very beginning, so this asks
        // whether the footer starts with the given words.
        EXPECT_EQ(text("Canvas/DifficultyScreen/Panel/Footer").rfind(c.footerStart, 0), 0u);
    }
}

TEST_F(MainMenuTest, FlagsSpeakTheLanguageAndRenameTheTiles) {
    start(kReturning);
    ASSERT_TRUE(runner->click("Canvas/TopBar/btnEs"));
    EXPECT_EQ(GameHelper::IDIOMA, 2);
    EXPECT_EQ(stored("LANGUAGE"), 2);
    // The flag plays the clip with the language's spoken name; the same bank gives the name to
    // compare with, so the test does not depend on how clips are called.
    EXPECT_EQ(sounds->count(SoundBank::global().languageName(2).name()), 1);
    runner->frame();
    EXPECT_EQ(text("Canvas/Games/Game9/Title"), "Laberinto");
    EXPECT_EQ(text("Canvas/TopBar/btnDificultad/Text"), "Dificultad");
    ASSERT_TRUE(runner->click("Canvas/TopBar/btnPt"));
    runner->frame();
    EXPECT_EQ(text("Canvas/Games/Game9/Title"), "Labirinto");
}

// The screen-space box of an object (its rectangle's corners, y up).
Rect screenBox(SceneRunner& r, const std::string& path) {
    SceneObject* o = r.find(path);
    // A missing object or one without a rectangle gives a default Rect rather than a crash.
    if (!o || !o->rect()) return {};
    const auto c = o->rect()->worldCorners();
    // The smallest and largest coordinates over the corners give an upright box whatever order the
    // corners come in, and also when the rectangle is turned.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one from 0 to 10
// and one from 10 to 20 fail 10 < 10.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(MainMenuTest, EveryScreenShapeShowsTheTitleClearOfTheBarAndTilesNamedInOneSize) {
    start(kReturning);
    ASSERT_TRUE(runner->click("Canvas/TopBar/btnPt"));  // "Quebra-cabeça", the longest name
    // Shapes of 16:9, 4:3 and 20:9, all wider than high.
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{1600, 720}}) {
        SCOPED_TRACE(screen.x);
        runner->resize(screen);
        runner->frames(2);
        auto* title = runner->component<TextLabel>("Canvas/TopBar/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->enabled());
        EXPECT_GE(title->fontSize, 40);
        const Rect name = screenBox(*runner, "Canvas/TopBar/Title");
        const Rect games = screenBox(*runner, "Canvas/Games");
        for (const char* control : {"Canvas/TopBar/FlagPlate", "Canvas/TopBar/btnDificultad",
                                    "Canvas/TopBar/btnParental", "Canvas/Games"})
            EXPECT_FALSE(overlap(name, screenBox(*runner, control))) << control;
        // The clouds keep off the flags, which let the sky show through when faded.
        for (const char* cloud : {"Canvas/TopBar/Sky/Cloud0", "Canvas/TopBar/Sky/Cloud1"})
            EXPECT_FALSE(
                overlap(screenBox(*runner, cloud), screenBox(*runner, "Canvas/TopBar/FlagPlate")))
                << cloud;
        EXPECT_GT(games.height, screen.y / 2);
        // A set keeps equal sizes once, so a size of one below means that the twelve titles share
        // a single font size, which is then the first element.
        std::set<int> sizes;
        for (int n = 1; n <= 12; ++n)
            sizes.insert(
                runner->component<TextLabel>("Canvas/Games/Game" + std::to_string(n) + "/Title")
                    ->fontSize);
        EXPECT_EQ(sizes.size(), 1u);
        EXPECT_GE(*sizes.begin(), 16);
    }
}

// Upright phones, 3:4 and square screens are too narrow for the bar's one row: the flags, the
// difficulty button, the gate, the title and the tiles must still each have their own place on
// screen, work, and go back to the one row when the screen widens again.
TEST_F(MainMenuTest, TheTopBarFitsWithoutOverlapOnEveryScreenShape) {
    start(kReturning);
    ASSERT_TRUE(runner->click("Canvas/TopBar/btnPt"));  // "Dificuldade", the longest
    const std::vector<std::string> parts = {"Canvas/TopBar/btnUsa",
                                            "Canvas/TopBar/btnEs",
                                            "Canvas/TopBar/btnPt",
                                            "Canvas/TopBar/btnDificultad",
                                            "Canvas/TopBar/btnParental",
                                            "Canvas/TopBar/Title",
                                            "Canvas/Games"};
    // Returns the boxes in the order of parts, so an index means the same control in both lists.
    auto boxes = [&] {
        std::vector<Rect> out;
        for (const std::string& p : parts) out.push_back(screenBox(*runner, p));
        return out;
    };
    runner->frames(2);
    // Measured at the runner's starting size and compared at the end with a 1280x720 screen, so
    // the test relies on both giving the same layout.
    const std::vector<Rect> wide = boxes();

    // The narrow shapes come first and the wide ones last, so the bar has to change its
    // arrangement within the loop, not just at the end.
    const Vec2 screens[] = {{720, 1280}, {390, 844},  {768, 1024}, {1000, 1000},
                            {1280, 720}, {1024, 768}, {1600, 720}};
    for (const Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        runner->resize(screen);
        runner->frames(2);
        EXPECT_TRUE(runner->component<TextLabel>("Canvas/TopBar/Title")->enabled());
        const std::vector<Rect> b = boxes();
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_GE(b[i].x, 0) << parts[i];
            EXPECT_GE(b[i].y, 0) << parts[i];
            // Half a pixel of play allows for rounding in the layout.
            EXPECT_LE(b[i].x + b[i].width, screen.x + 0.5f) << parts[i];
            EXPECT_LE(b[i].y + b[i].height, screen.y + 0.5f) << parts[i];
            // Starting at i + 1 compares each pair once and no box with itself; seven parts make
            // 21 pairs.
            for (size_t k = i + 1; k < parts.size(); ++k)
                EXPECT_FALSE(overlap(b[i], b[k])) << parts[i] << " over " << parts[k];
        }
        // The last of parts is the area with the game tiles.
        EXPECT_GT(b.back().height, screen.y * 0.4f) << "room left for the tiles";

        // Each control answers where it is drawn; the hint of an early release shows below
        // the gate, not over it.
        ASSERT_TRUE(runner->click("Canvas/TopBar/btnEs"));
        EXPECT_EQ(GameHelper::IDIOMA, 2);
        // Back to Portuguese, so that the next shape is measured with the longest words again.
        ASSERT_TRUE(runner->click("Canvas/TopBar/btnPt"));
        ASSERT_TRUE(runner->click("Canvas/TopBar/btnDificultad"));
        EXPECT_TRUE(active(kScreen));
        ASSERT_TRUE(runner->click("Canvas/DifficultyScreen/Panel/OK"));
        runner->frames(30);
        ASSERT_TRUE(runner->click(kGate));
        runner->frame();
        ASSERT_TRUE(active("Canvas/HoldHint"));
        const Rect hint = screenBox(*runner, "Canvas/HoldHint");
        // b[4] is the gate, measured before the clicks. With y pointing up, the hint's top edge
        // must not lie above the gate's lower edge.
        EXPECT_LE(hint.y + hint.height, b[4].y + 0.5f);
        EXPECT_GE(hint.x, 0);
        runner->frames(120);
    }
    // Back on a wide screen, the one row as it was.
    runner->resize({1280, 720});
    runner->frames(2);
    const std::vector<Rect> again = boxes();
    for (size_t i = 0; i < parts.size(); ++i) {
        // Position and size are both compared, because a bar that came back at the right place but
        // scaled would pass on position alone.
        EXPECT_NEAR(again[i].x, wide[i].x, 0.01) << parts[i];
        EXPECT_NEAR(again[i].y, wide[i].y, 0.01) << parts[i];
        EXPECT_NEAR(again[i].width, wide[i].width, 0.01) << parts[i];
        EXPECT_NEAR(again[i].height, wide[i].height, 0.01) << parts[i];
    }
}

TEST_F(MainMenuTest, GateOpensOnlyOnReleaseAfterLongerThanTheThreshold) {
    // 1/8 s frames add up exactly, so 20 frames held are exactly the 2.5 s threshold. The
    // press frame counts; the release frame does not (the release comes before the updates).
    start(kReturning, 0.125);
    const Vec2 gate = *runner->centreOf(kGate);
    auto* gauge = runner->component<ImageWidget>("Canvas/TopBar/btnParental/Gauge");

    runner->press(gate);
    // The press frame and these 19 make the 20 frames of the threshold.
    runner->frames(19);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    runner->release(gate);
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu") << "exactly the threshold";
    EXPECT_TRUE(active("Canvas/HoldHint")) << "an early release teaches";
    EXPECT_EQ(sounds->count("hint"), 1);
    EXPECT_GT(gauge->fillAmount(), 0.0f) << "the gauge runs back, it does not vanish";
    // Four frames, half a second, are enough for even a full gauge to empty.
    runner->frames(4);
    EXPECT_EQ(gauge->fillAmount(), 0.0f);

    runner->press(gate);
    runner->frames(5);
    // The press frame and five more are six frames, 0.75 s of 2.5 s, so the gauge stands at 0.3.
    EXPECT_NEAR(gauge->fillAmount(), 6 * 0.125 / 2.5, 1e-6);
    runner->release(gate);
    runner->frames(2);
    EXPECT_EQ(gauge->fillAmount(), 0.0f) << "an early release only empties the gauge";
    EXPECT_EQ(sounds->count("hint"), 2);

    const int tapsBefore = sounds->count("tap");
    runner->press(gate);
    // 41 frames with the press make over five seconds, twice the threshold; holding on must never
    // open the gate.
    runner->frames(40);
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu") << "never while still held";
    runner->release(gate);
    // No frame is run after the release: lifting the finger changes the scene at once.
    EXPECT_EQ(runner->world().activeSceneName(), "ParentalScreen");
    EXPECT_EQ(events().back(), "MD_parentalScreen");
    EXPECT_EQ(sounds->count("tap"), tapsBefore + 1);
}

// A hold of exactly 2.5 s stays closed at every frame rate, and one frame more opens: the held
// time was a sum of single-precision frame times, and 100 frames of 1/40 s made 2.5000005 s.
// Both gates: the parents' padlock and the rate dialog's "Yes".
TEST_F(MainMenuTest, AHoldOfExactlyTheGateTimeStaysClosedAtEveryFrameRate) {
    // All these rates are even, so 2.5 s is a whole number of frames in each, from 20 at 8 a
    // second to 2500 at 1000.
    for (int fps : {8, 30, 40, 60, 144, 1000}) {
        SCOPED_TRACE(fps);
        const int frames = static_cast<int>(std::lround(2.5 * fps));
        // Done in integers to keep rounding out of it: at 40 a second, 100 * 2 equals 40 * 5. An
        // odd rate such as 25 would round 62.5 up to 63, and 126 is not 125, so the exact hold
        // would be left out.
        const bool exact = frames * 2 == fps * 5;  // 2.5 s is a whole number of frames
        // The press frame counts, the release frame does not.
        auto hold = [&](Vec2 at, int n) {
            // The press already runs one frame, so n - 1 more make a hold of n.
            runner->press(at);
            runner->frames(n - 1);
            runner->release(at);
        };
        start({{"FIRST_TIME", 0}, {"RATE_COUNT", 30}}, 1.0 / fps);
        const auto& links = static_cast<RecordingLinks&>(*runner->world().services().links);
        const Vec2 yes = *runner->centreOf("Canvas/RateDialog/Panel/Yes");
        if (exact) {
            hold(yes, frames);
            EXPECT_TRUE(links.opened().empty()) << "exactly 2.5 s";
            // A full second between the holds, so that the next one starts from an empty gauge.
            runner->frames(fps);  // the gauge runs back
        }
        hold(yes, frames + 1);
        EXPECT_EQ(links.opened().size(), 1u) << "one frame longer";

        // This destroys the first runner, and with it the service that links refers to; links must
        // not be used from here on. The new start has no count of 30, so no dialog covers the
        // gate.
        start(kReturning, 1.0 / fps);
        const Vec2 gate = *runner->centreOf(kGate);
        if (exact) {
            hold(gate, frames);
            EXPECT_EQ(runner->world().activeSceneName(), "MainMenu") << "exactly 2.5 s";
            runner->frames(fps);
        }
        hold(gate, frames + 1);
        EXPECT_EQ(runner->world().activeSceneName(), "ParentalScreen") << "one frame longer";
    }
}

TEST_F(MainMenuTest, AHoldLeftBehindByAnotherFingerDoesNotOpenTheNextMenu) {
    start(kReturning, 0.125);
    const Vec2 gate = *runner->centreOf(kGate);
    const Vec2 game = *runner->centreOf("Canvas/Games/Game5");
    runner->touchBegin(gate, 0);
    runner->touchBegin(game, 1);
    runner->touchEnd(game, 1);  // starts game 5 while finger 0 still holds the gate
    ASSERT_EQ(runner->world().activeSceneName(), "Game5_Memory");
    // The finger lifts while the game's scene is running, so the menu that saw the press never
    // sees its release.
    runner->touchEnd(gate, 0);
    runner->frames(40);

    runner->world().loadScene("MainMenu");
    // 30 frames of 0.125 s are 3.75 s. If the old hold were still counting, the short press that
    // follows would end a long enough hold and open the gate.
    runner->frames(30);  // longer than the threshold, with no finger on the gate
    runner->press(gate);
    runner->release(gate);
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
}

TEST_F(MainMenuTest, EveryControlOfTheMenuAndTheParentAreaAnswersATapWithOneSound) {
    start();  // first run: the difficulty screen is open
    // Also a static, so it is set by hand: an earlier test in the same process may have changed
    // it.
    GameHelper::GDPR_ACCEPTED = false;
    const std::string spanish = SoundBank::global().languageName(2).name();
    struct Case {
        const char* path;
        std::string clip;  // what the tap plays; "" for the button's own tap sound
        // A step to run before the click, null where the state left by the row above is already
        // right.
        std::function<void()> before;
    };
    // The rows are one walk through the screens, not separate cases: normal is chosen, OK closes,
    // the button reopens, and a second tap on normal closes again. Moving or removing a row breaks
    // those after it.
    const std::vector<Case> cases = {
        {"Canvas/DifficultyScreen/Panel/btnNormal", "", nullptr},
        {"Canvas/DifficultyScreen/Panel/OK", "", nullptr},
        {"Canvas/TopBar/btnDificultad", "tap", nullptr},           // the menu plays it itself
        {"Canvas/DifficultyScreen/Panel/btnNormal", "", nullptr},  // chosen already: closes
        {"Canvas/TopBar/btnEs", spanish, nullptr},  // a flag says its language instead
        {"Canvas/RateDialog/Panel/No", "", [this] { menu->openRateDialog(); }},
        // A fresh install asks for consent first.
        {"Canvas/GDPRLayer/Panel/Decline", "",
         [this] {
             // makeRunner() stored the consent as given, so the key has to go before the parents'
             // screen will ask for it.
             runner->world().settings().deleteKey("GDPR_ACCEPTED");
             runner->load("ParentalScreen");
         }},
        {"Canvas/Buttons/Privacy", "", nullptr},
        {"Canvas/GDPRLayer/Panel/Accept", "", nullptr},
        {"Canvas/Buttons/Share", "", nullptr},
        {"Canvas/Buttons/Play", "", nullptr},
        {"Canvas/PlayPage/Back", "", nullptr},
        {"Canvas/Buttons/Stored", "", nullptr},
        {"Canvas/StoredPage/Back", "", nullptr},
        {"Canvas/Back", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.before) c.before();
        runner->frame();
        // Cleared after the preparing step and the frame, so that sounds made by opening a dialog
        // or loading a scene are not taken for the tap's.
        sounds->clear();
        ASSERT_TRUE(runner->click(c.path));
        ASSERT_EQ(sounds->played().size(), 1u);
        EXPECT_EQ(sounds->played()[0].clip, c.clip.empty() ? "tap" : c.clip);
        // The source is compared only for the button's own tap; for sounds the menu plays itself
        // just the clip is checked.
        if (c.clip.empty()) {
            EXPECT_EQ(sounds->played()[0].source, c.path);
        }
    }
    // The last Back must have led from the parents' screen to the menu again.
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
}

TEST_F(MainMenuTest, GameTileLogsItsEventBeforeLoadingItsScene) {
    start(kReturning);
    const int taps = sounds->count("tap");
    ASSERT_TRUE(runner->click("Canvas/Games/Game4"));
    EXPECT_EQ(runner->world().activeSceneName(), "Game4_Sudoku");
    const auto& all = runner->world().services().analytics->events();
    // The first event is the diff_1 of the start with easy, the second is the tile's.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].name, "MD_Game4_SudokuGuess");
    EXPECT_EQ(all[1].parameter, "level");
    EXPECT_EQ(all[1].value, "MD_Game4_SudokuGuess");
    // The game's scene was built once and saw both events. Had the tile logged after loading, this
    // would be 1.
    EXPECT_EQ(eventsAtGameStart, std::vector<size_t>{2});
    EXPECT_EQ(sounds->count("tap"), taps + 1);
}

TEST_F(MainMenuTest, NumbersOutsideTheCatalogueOnlyTap) {
    start(kReturning);
    // The tiles run from 1 to 12, so 0 and 13 are the nearest numbers outside, and -1 checks a
    // negative one.
    for (int n : {0, 13, -1}) {
        SCOPED_TRACE(n);
        const int taps = sounds->count("tap");
        menu->loadGame(n);
        runner->frame();
        EXPECT_EQ(sounds->count("tap"), taps + 1);
        // The one event is the diff_1 from the start, so the refused number added none.
        EXPECT_EQ(events().size(), 1u);
        EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
    }
}

TEST_F(MainMenuTest, ATileWhoseGameIsMissingIsFadedAndATapDoesNothingButOneLogLine) {
    start(kReturning);
    // The test needs a tile without a scene; if a maze game is ever registered in this program, it
    // stops here instead of failing further down in a confusing way.
    ASSERT_FALSE(SceneRegistry::has("Game9_Maze"));
    auto* faded = runner->component<TransparencyGroup>("Canvas/Games/Game9");
    ASSERT_NE(faded, nullptr);
    EXPECT_LT(faded->alpha, 0.5f);
    // A tile whose game exists has no transparency group at all, rather than one at full strength.
    EXPECT_EQ(runner->component<TransparencyGroup>("Canvas/Games/Game5"), nullptr);
    // Log lines, events and taps are all counted before the click, because the start has already
    // added some of its own.
    const size_t lines = runner->log().size();
    const size_t eventsBefore = events().size();
    const int taps = sounds->count("tap");
    ASSERT_TRUE(runner->click("Canvas/Games/Game9"));
    runner->frame();
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
    EXPECT_EQ(events().size(), eventsBefore);
    EXPECT_EQ(sounds->count("tap"), taps);
    ASSERT_EQ(runner->log().size(), lines + 1);
    EXPECT_TRUE(runner->logged("Game9_Maze is not available yet"));
    // The menu still works.
    ASSERT_TRUE(runner->click("Canvas/Games/Game5"));
    EXPECT_EQ(runner->world().activeSceneName(), "Game5_Memory");
}

}  // namespace

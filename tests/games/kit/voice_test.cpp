// Every game explains itself aloud and shows its first move once: the instruction in the
// session's language as a game starts, the say-it-again button, praise and encouragement on the
// overlays, the menu's names and prompt, the voice switch, and the showing hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/settings_store.h"
#include "engine/input/touch_input.h"
#include "engine/ui/ui.h"
#include "shell/catalogue.h"
#include "shell/game_kit.h"
#include "shell/say_again.h"
#include "shell/shell_scenes.h"
#include "shell/showing_hand.h"
#include "shell/voice.h"
#include "shell/win_script.h"
#include "tests/support/game_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Goes into the third column of every index row, and the menu test builds its timing on it: an
// instruction that waits for a name starts about 0.5 s after the press.
constexpr double kLine = 0.5;  // every line of the test bank lasts this long

// A small voice bank of its own, so the tests do not depend on espeak-ng's recordings.
class Voice : public ::testing::Test {
  protected:
    // Runs once for the whole suite. The process id in the folder name keeps test processes
    // running side by side apart, and clearing the folder first drops what an earlier process with
    // the same id may have left.
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("mindora-voice-kit-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::vector<std::string> ids{"choose", "hold", "game2b", "game10b", "game12b", "try1", "try2"};
        for (int i = 1; i <= 12; ++i) {
            ids.push_back("game" + std::to_string(i));
            ids.push_back("name" + std::to_string(i));
        }
        for (int i = 1; i <= 5; ++i) ids.push_back("praise" + std::to_string(i));
        // The same order as the session's language numbers 1, 2 and 3, which the first test turns
        // into folder names.
        for (const char* lang : {"en", "es", "pt"}) {
            fs::create_directories(dir / lang);
            std::ofstream index(dir / lang / "index.tsv");
            for (const std::string& id : ids) {
                // The file holds just the four-byte marker that begins an Ogg page and no audio.
                // The tests check which line was started and when, not how it sounds.
                std::ofstream(dir / lang / (id + ".ogg")) << "OggS";
                // Tab-separated id, file name and seconds, so game5 becomes "game5", "game5.ogg",
                // "0.5".
                index << id << '\t' << id << ".ogg\t" << kLine << '\n';
            }
        }
        // Each index stream closed at the end of its pass through the loop, so the bank is pointed
        // at complete files.
        SoundBank::global().setVoiceFolder(dir);
    }
    static void TearDownTestSuite() {
        // The bank is global and outlives this suite. It goes back to the generated voices before
        // the folder is deleted, so later suites in the same process are not left with a path that
        // is gone.
        SoundBank::global().setVoiceFolder(AssetPaths::defaults().generated / "voice");
        fs::remove_all(dir);
    }
    // Every hand already shown, for tests about the voice alone.
    static void handsShown(game_test::GameRun& run) {
        // 4095 is twelve set bits, one for each of the twelve games. The settings belong to the
        // world, so this can be called only after the run has started.
        run.world().settings().setInt(voice::kHandsKey, 4095);
    }
    // Filters the run's whole sound record by clip name, in the order played. The record carries
    // on across scene loads within a run, so the counts in the tests include the line spoken at
    // the first start.
    static std::vector<SoundEvent> voiceLines(game_test::GameRun& run) {
        std::vector<SoundEvent> out;
        for (const SoundEvent& e : run.sounds().played())
            if (e.clip.starts_with("voice/")) out.push_back(e);
        return out;
    }
    static inline fs::path dir;
};

TEST_F(Voice, EveryGameSaysItsInstructionInTheSessionLanguageAsItStarts) {
    const char* folders[] = {"en", "es", "pt"};
    for (const CatalogueEntry& game : kGameCatalogue) {
        // Each game in one language, every language in turn.
        const int language = 1 + game.number % 3;
        SCOPED_TRACE(testing::Message() << game.sceneName << " language " << language);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({std::string(game.sceneName), 1, 1, {1280, 720}, language}));
        const auto lines = voiceLines(run);
        ASSERT_EQ(lines.size(), 1u);
        // Languages count from 1 and the array from 0: game 1 runs in language 2, takes folders[1]
        // and expects "voice/es/game1".
        EXPECT_EQ(lines[0].clip, std::string("voice/") + folders[language - 1] + "/game" +
                                     std::to_string(game.number));
        EXPECT_TRUE(lines[0].ambient) << "the game said it by itself: it answers no tap";
        // The button keeps the bare line id, without folder or language.
        EXPECT_EQ(run.component<SayItAgain>("Canvas/SayAgain")->line,
                  "game" + std::to_string(game.number));
    }
}

TEST_F(Voice, TheSpeakerSaysTheInstructionAgainAndIsNoWayOut) {
    registerShellScenes();
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game5_Memory"}));
    handsShown(run);
    // Well past the 0.5 s of the opening instruction, so the first press finds the voice silent
    // and only the second press interrupts a line.
    run.runFor(2);
    const SceneObject* button = run.find("Canvas/SayAgain");
    ASSERT_NE(button, nullptr);
    const Vec2 size = button->rect()->size();
    EXPECT_GE(size.x, 96);
    EXPECT_GE(size.y, 96);
    ASSERT_TRUE(run.tap("Canvas/SayAgain"));
    auto lines = voiceLines(run);
    // Entry 0 is the instruction from the start of the scene, entry 1 the answer to the press.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].clip, "voice/en/game5");
    EXPECT_FALSE(lines[1].ambient) << "the line is the press's answer";
    // Pressed mid-sentence, the line starts over rather than speaking twice at once.
    ASSERT_TRUE(run.tap("Canvas/SayAgain"));
    EXPECT_EQ(run.world().system<AudioSystem>()->speaking(), "voice/en/game5");
    // The newest voice is last in the list, so the one before it is the line from the first press,
    // which has to be stopped by now.
    EXPECT_FALSE(run.sounds().voices()[run.sounds().voices().size() - 2].playing);

    // The back key goes home through the home button, never through the speaker.
    const int presses = run.component<SayItAgain>("Canvas/SayAgain")->presses();
    EXPECT_EQ(presses, 2);
    ASSERT_TRUE(run.runner().key("escape"));
    run.runFor(0.1);
    EXPECT_EQ(run.world().activeSceneName(), kMainMenuScene);
    // One line at the start and two from the presses. Leaving by the back key added none.
    EXPECT_EQ(voiceLines(run).size(), 3u);
}

TEST_F(Voice, TheGamesWithASecondKindOfRoundSayItsInstructionWhenItComes) {
    struct Case {
        const char* scene;
        const char* line;
        const char* before = nullptr;  // the tap that brings that round
    };
    const Case cases[] = {
        {"Game2_WordSearch", "voice/en/game2b",
         "Canvas/PlayArea/Pages/MainScreen/Content/CategoryList/CategoryItem(Clone)/Item"},
        {"Game10_Memory2", "voice/en/game10b"},
        {"Game12_Cup", "voice/en/game12b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({c.scene}));
        handsShown(run);
        run.runFor(0.5);
        EXPECT_EQ(run.sounds().count(c.line), 0) << "not before its round";
        // Without a path the second kind of round comes by itself as the game plays on. The word
        // search needs its category tapped first.
        if (c.before) {
            ASSERT_TRUE(run.tap(c.before));
        }
        // Stops at the first frame the line has been counted, and fails if 20 s pass without it.
        ASSERT_TRUE(run.runUntil([&] { return run.sounds().count(c.line) == 1; }, 20));
    }
}

TEST_F(Voice, ANewKindOfRoundSaysItsOwnInstructionOnceAndTheSpeakerRepeatsThatOne) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game12_Cup"}));
    handsShown(run);
    ASSERT_TRUE(run.runUntil([&] { return run.sounds().count("voice/en/game12b") == 1; }, 20));
    run.runFor(1);
    ASSERT_TRUE(run.tap("Canvas/SayAgain"));
    // One from the announcement and one from the press. That the press repeated the newer line
    // also shows below, where the opening "game12" still counts 1.
    EXPECT_EQ(run.sounds().count("voice/en/game12b"), 2);
    // Later rounds of the same kind keep quiet: three rounds, still two.
    run.runFor(40);
    EXPECT_EQ(run.sounds().count("voice/en/game12b"), 2);
    EXPECT_EQ(run.sounds().count("voice/en/game12"), 1);
}

TEST_F(Voice, WithTheVoiceOffNothingIsSaid) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game5_Memory"}));
    // The switch is stored in the world's settings, which exist only after a start. The first
    // start therefore still speaks with the voice on, and that is the one line expected at the
    // end.
    voice::setEnabled(run.world(), false);
    handsShown(run);
    run.world().loadScene("Game5_Memory");  // a fresh start with the switch off
    run.runFor(1);
    // The result is not asserted, because only the silence after the press matters here.
    run.tap("Canvas/SayAgain");
    // Showing the win layer is what sets off the praise, so this covers the overlay's voice as
    // well as the button's.
    run.find("Overlays/WinLayer")->setActive(true);
    run.runFor(1);
    const auto lines = voiceLines(run);
    ASSERT_EQ(lines.size(), 1u) << "only the first start, before the switch";
    EXPECT_EQ(run.sounds().count("win"), 1) << "the game's own sounds go on";
}

TEST_F(Voice, AWinIsPraisedNeverTwiceAlikeAndALossIsEncouraged) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game11_Mines"}));
    handsShown(run);
    SceneObject* win = run.find("Overlays/WinLayer");
    std::vector<std::string> praise;
    // Twelve wins over five praise lines must reuse some, so the test asks only that neighbours
    // differ, not that all do.
    for (int i = 0; i < 12; ++i) {
        win->setActive(true);
        run.runFor(0.1);
        // Hidden again so that the next pass really switches the layer on and brings new praise.
        win->setActive(false);
        const auto lines = voiceLines(run);
        ASSERT_TRUE(lines.back().clip.starts_with("voice/en/praise")) << lines.back().clip;
        praise.push_back(lines.back().clip);
    }
    for (size_t i = 1; i < praise.size(); ++i) EXPECT_NE(praise[i], praise[i - 1]);
    run.find("Overlays/LoseLayer")->setActive(true);
    run.runFor(0.1);
    EXPECT_TRUE(voiceLines(run).back().clip.starts_with("voice/en/try"));
    EXPECT_TRUE(voiceLines(run).back().ambient);
}

TEST_F(Voice, ATimeOutIsEncouraged) {
    for (const char* scene : {"Game1_Guess", "Game7_Shapes", "Game10_Memory2", "Game12_Cup"}) {
        SCOPED_TRACE(scene);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({scene}));
        handsShown(run);
        // No move is made, so the round's own clock has to run out within the 60 s. Either "try1"
        // or "try2" will do, as the choice between them is free.
        ASSERT_TRUE(run.runUntil(
            [&] {
                for (const SoundEvent& e : run.sounds().played())
                    if (e.clip.starts_with("voice/en/try")) return true;
                return false;
            },
            60));
    }
}

TEST_F(Voice, ALineTheGameStartsDuringATapIsNotThatTapsAnswer) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game5_Memory"}));
    handsShown(run);
    run.runFor(1);
    // A finger on the bare background while a new kind of round is announced.
    run.runner().touchBegin({1266, 14}, 2);
    // Called directly with the finger still down, so the line falls between touch and lift.
    // Game5_Memory is running, but the id of another game's line serves just as well.
    SayItAgain::instruct(run.world(), "game10b");
    run.runFor(0.05);
    run.runner().touchEnd({1266, 14}, 2);
    run.runFor(0.1);
    EXPECT_EQ(run.sounds().count("voice/en/game10b"), 1);
    // If the spoken line counted as the tap's answer, this would be 0.
    EXPECT_EQ(run.sounds().count("soft_tap"), 1) << "the tap still gets its echo";
    // Said once per scene, however often the game starts that kind of round.
    SayItAgain::instruct(run.world(), "game10b");
    EXPECT_EQ(run.sounds().count("voice/en/game10b"), 1);
}

// Tries the two sizes in the bank, two encouragements and five praises. With two variants the rule
// forces strict alternation; with five it leaves four choices each time.
TEST(VoiceVariants, AVariantIsNeverTheLastOneAndEveryOneComesUp) {
    for (int count : {2, 5}) {
        std::vector<int> seen(static_cast<size_t>(count));
        // No variant has been used yet, so the first draw is free to be any of them.
        int last = -1;
        // The fixed seed gives the same 200 draws on every run, so the check that each variant
        // turns up cannot fail by chance.
        std::minstd_rand draws(7);
        for (int i = 0; i < 200; ++i) {
            const int next = voice::nextVariant(count, last, static_cast<unsigned>(draws()));
            ASSERT_GE(next, 0);
            ASSERT_LT(next, count);
            ASSERT_NE(next, last);
            ++seen[static_cast<size_t>(next)];
            last = next;
        }
        for (int n : seen) EXPECT_GT(n, 0);
    }
    // With a single variant there is nothing else to choose, so the rule against repeating gives
    // way and 0 comes again.
    EXPECT_EQ(voice::nextVariant(1, 0, 7), 0);
}

TEST_F(Voice, TheMenuSaysAGamesNameAsItOpensItAndPromptsAfterEightQuietSeconds) {
    registerShellScenes();
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"MainMenu"}));
    // The fallback of -1 tells a stored 1 from a value that was never written.
    EXPECT_EQ(run.world().settings().getInt(voice::kVoiceKey, -1), 1) << "stored, on, at once";
    run.world().settings().setInt("FIRST_TIME", 0);
    run.world().loadScene("MainMenu");  // without the first-run difficulty screen
    run.runFor(0.1);
    const double opened = run.now();
    // A touch at 5 s starts the quiet time again: the prompt comes 8 s after it, once.
    run.runUntil(opened + 5);
    run.runner().touchBegin({1270, 10}, 3);
    run.runner().touchEnd({1270, 10}, 3);
    const double touched = run.now();
    // Had the touch not restarted the count, the prompt would have come 8 s after opening, about 3
    // s after the touch, and the next check would find it.
    run.runUntil(touched + 7.5);
    EXPECT_EQ(run.sounds().count("voice/en/choose"), 0);
    run.runUntil(touched + 8.5);
    EXPECT_EQ(run.sounds().count("voice/en/choose"), 1);
    run.runUntil(touched + 30);
    EXPECT_EQ(run.sounds().count("voice/en/choose"), 1) << "said once, not every 8 s";

    // Marks the hands as shown before the game opens, so the rest of the test is about the voice
    // alone.
    run.world().settings().setInt(voice::kHandsKey, 4095);
    ASSERT_TRUE(run.tap("Canvas/Games/Game9"));
    const double pressed = run.now();
    run.runFor(0.1);
    ASSERT_EQ(run.world().activeSceneName(), "Game9_Maze");
    const auto lines = voiceLines(run);
    // At least the menu's prompt and the name. At 0.1 s after the press the name must still be the
    // last line, as the instruction is held back.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 1].clip, "voice/en/name9");
    EXPECT_FALSE(lines[lines.size() - 1].ambient);
    // The instruction waits for the name to end.
    run.runUntil(pressed + kLine + 0.1);
    ASSERT_EQ(run.sounds().count("voice/en/game9"), 1);
    // With the wait above this brackets the start of the instruction between 0.45 s and 0.6 s
    // after the press, which allows for whole frames.
    EXPECT_GE(run.playedAt("voice/en/game9", 0), pressed + kLine - 0.05);
}

TEST_F(Voice, TheParentsGateHintIsSpoken) {
    registerShellScenes();
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"MainMenu"}));
    run.world().settings().setInt("FIRST_TIME", 0);
    run.world().loadScene("MainMenu");  // without the first-run difficulty screen
    run.runFor(0.1);
    const SceneObject* gate = run.find("Canvas/TopBar/btnParental");
    ASSERT_NE(gate, nullptr);
    const auto c = gate->rect()->worldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the middle of the button.
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    run.runner().press(centre);
    // Let go without a wait, so the gate gets a short press rather than a hold, and that is what
    // brings the hint.
    run.runner().release(centre);
    run.runFor(0.2);
    EXPECT_EQ(run.sounds().count("voice/en/hold"), 1);
}

TEST_F(Voice, TheParentAreaSwitchesTheVoiceAndBringsTheHandsBack) {
    registerShellScenes();
    game_test::GameRun run;
    ASSERT_TRUE(run.start({std::string(kParentalScene)}));
    run.world().settings().setInt("GDPR_ACCEPTED", 1);  // no consent question over the page
    // The consent setting can be written only once the run has a world, so the scene is loaded a
    // second time to start with it in place.
    run.world().loadScene(std::string(kParentalScene));
    run.runFor(0.1);
    const auto text = [&](const char* path) {
        const auto* label = run.component<TextLabel>(path);
        // A missing label gives a readable mismatch in the comparison instead of a null
        // dereference.
        return label ? label->text : std::string("(none)");
    };
    EXPECT_EQ(text("Canvas/Buttons/Voice/Text"), "Voice: on");
    ASSERT_TRUE(run.tap("Canvas/Buttons/Voice"));
    EXPECT_EQ(run.world().settings().getInt(voice::kVoiceKey, -1), 0);
    EXPECT_EQ(text("Canvas/Buttons/Voice/Text"), "Voice: off");
    ASSERT_TRUE(run.tap("Canvas/Buttons/Voice"));
    EXPECT_EQ(run.world().settings().getInt(voice::kVoiceKey, -1), 1);

    // Nothing to bring back while no hand was shown; then one press brings all back.
    EXPECT_FALSE(run.component<Button>("Canvas/Buttons/Hands")->interactable);
    // Bits 0, 4 and 8, three hands of twelve: the button has to wake for a partly filled mask too.
    run.world().settings().setInt(voice::kHandsKey, 0b100010001);
    // The setting was changed behind the page's back, so the page needs some frames to notice it
    // before the button is checked.
    run.runFor(0.1);
    ASSERT_TRUE(run.component<Button>("Canvas/Buttons/Hands")->interactable);
    ASSERT_TRUE(run.tap("Canvas/Buttons/Hands"));
    EXPECT_EQ(run.world().settings().getInt(voice::kHandsKey, -1), 0);
    EXPECT_FALSE(run.component<Button>("Canvas/Buttons/Hands")->interactable);
}

// The showing hand.

struct HandState {
    bool exists = false;
    bool showing = false;
    bool visible = false;
};
// Takes a snapshot of the hand, with all three flags false when the scene has no showing hand.
// Visibility is read from the drawn object and not from the component, because a dismissed hand
// may still be on screen while it fades.
HandState hand(game_test::GameRun& run) {
    HandState s;
    auto* h = run.component<ShowingHand>("ShowingHand");
    if (!h) return s;
    s.exists = true;
    s.showing = h->showing() && !h->dismissed();
    const SceneObject* o = run.find("ShowingHand/Hand");
    s.visible = o && o->activeInHierarchy();
    return s;
}

TEST_F(Voice, TheHandShowsOnAGamesFirstPlayOnlyAndGoesAtTheFirstTouch) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game5_Memory"}));
    EXPECT_TRUE(hand(run).exists);
    ASSERT_TRUE(run.runUntil([&] { return hand(run).visible; }, 3));
    EXPECT_TRUE(hand(run).showing);
    // The game is marked as soon as the hand has appeared, before any touch.
    EXPECT_TRUE(handShown(run.world(), 5));
    EXPECT_FALSE(handShown(run.world(), 6)) << "remembered per game";

    // A touch on the bare background, and the hand fades away for good.
    run.runner().touchBegin({1270, 10}, 2);
    run.runner().touchEnd({1270, 10}, 2);
    // Dismissed by the touch itself. Only the drawing is given 0.5 s more to fade.
    EXPECT_FALSE(hand(run).showing);
    run.runFor(0.5);
    EXPECT_FALSE(hand(run).visible);
    // As long as the hand was given to appear the first time, so one that meant to come back would
    // have done so.
    run.runFor(3);
    EXPECT_FALSE(hand(run).visible);

    run.world().loadScene("Game5_Memory");  // the second play
    run.runFor(3);
    EXPECT_FALSE(hand(run).exists);

    // The parents' button brings every hand back.
    showHandsAgain(run.world());
    run.world().loadScene("Game5_Memory");
    run.runFor(0.1);
    EXPECT_TRUE(hand(run).exists);
}

TEST_F(Voice, EveryGamesHandShowsItsFirstMoveOnTheScreen) {
    struct Case {
        const char* scene;
        bool drag;
        const char* before = nullptr;  // a tap that brings the board (the word search's category)
    };
    const Case cases[] = {
        {"Game1_Guess", false},    {"Game2_WordSearch", true, "Canvas/PlayArea/Pages/MainScreen/Content/CategoryList/CategoryItem(Clone)/Item"},
        {"Game3_Concentration", false}, {"Game4_Sudoku", false},  {"Game5_Memory", false},
        {"Game6_Find", false},     {"Game7_Shapes", false},       {"Game8_Puzzle", true},
        {"Game9_Maze", true},      {"Game10_Memory2", false},     {"Game11_Mines", false},
        {"Game12_Cup", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({c.scene}));
        const game_kit::GameDefinition* d = game_kit::findDefinition(c.scene);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->firstGesture, nullptr);
        if (c.before) {
            run.runFor(0.5);
            ASSERT_TRUE(run.tap(c.before));
        }
        std::optional<game_kit::Gesture> g;
        ASSERT_TRUE(run.runUntil(
            [&] {
                // Asked again on each check, because the first move may not be known until the
                // board is laid out. The value from the last check stays in g for the checks
                // below.
                g = d->firstGesture(run.world());
                return g.has_value() && hand(run).visible;
            },
            20));
        EXPECT_EQ(g->drag, c.drag);
        // The run uses the default 1280 by 720 screen. Both ends are checked for taps as well as
        // drags, and strictly, so a point on the very edge fails.
        for (Vec2 p : {g->from, g->to}) {
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, 1280);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, 720);
        }
        if (c.drag) {
            EXPECT_GT((g->to - g->from).length(), 20) << "a drag goes somewhere";
        }
    }
}

}  // namespace

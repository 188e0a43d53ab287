// The parents' pages: rounds recorded only with consent, a week of play on the "Play" page,
// the 90-day trim, "What we keep" and "Delete everything".
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/files.h"
#include "engine/core/session.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/game_helper.h"
#include "shell/game_kit.h"
#include "shell/house_adverts.h"
#include "shell/parent_pages.h"
#include "shell/play_statistics.h"
#include "shell/play_tracker.h"
#include "shell/shell_scenes.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Milliseconds in 24 hours. Starting at noon, steps of this length still land on the intended
// calendar day when the clocks change by an hour.
constexpr double kDay = 86'400'000;

// Noon of a local calendar day, so a day's rounds never straddle midnight.
double localNoon(int year, int month, int day) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so January 2027 becomes 127 and 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A negative value leaves it to mktime to find out whether daylight saving time applies on
    // that day.
    tm.tm_isdst = -1;
    // mktime gives seconds, while the statistics use milliseconds.
    return static_cast<double>(std::mktime(&tm)) * 1000;
}

// --- Reading, summing and trimming the file ------------------------------------------------

TEST(PlayStatisticsTest, AWeekOfLinesGivesItsBarsCountsDifficultyAndLongestSitting) {
    using play_stats::Outcome;
    const double today = localNoon(2027, 1, 6);  // a Wednesday
    std::string text;
    // Each end line follows its start after `seconds`; `at` is the start.
    auto round = [&](double at, int game, int difficulty, Outcome o, double seconds) {
        // The start and end lines must carry the same game and difficulty; the end is stamped
        // `seconds` after the start, which is what the gaps between rounds are measured from.
        text += play_stats::startLine(at, game, difficulty) + "\n";
        text += play_stats::endLine(at + seconds * 1000, game, difficulty, o, seconds) + "\n";
    };
    round(today - 6 * kDay, 5, 1, Outcome::Win, 120);
    round(today - 6 * kDay + 180'000, 5, 1, Outcome::Left, 30);  // a minute later: one sitting
    round(today - 3 * kDay, 11, 2, Outcome::Loss, 300);
    round(today - 8 * kDay, 9, 3, Outcome::Win, 600);  // before the week
    round(today, 5, 2, Outcome::Win, 60);
    round(today + 20 * 60'000, 11, 2, Outcome::TimeOut, 90);  // 19 minutes later: a new sitting
    // Three hours after noon, with no end line: the game counts as opened but adds no round and no
    // time.
    text += play_stats::startLine(today + kDay / 8, 12, 1) + "\n";  // killed before its end
    text += R"({"time": 1700000000000, "event": "MD_Game5_Memory", "parameter": "level"})"
            "\n";                                      // an older line
    text += R"({"time": 17000000, "event": "play_e)";  // torn

    const play_stats::Contents c = play_stats::parse(text);
    // Six rounds give 12 lines, and the lone start, the older event and the torn text make 15.
    // Lines that cannot be read are counted too, and so is a last line without a newline.
    EXPECT_EQ(c.lines, 15);
    // The week is taken at 18:00 on the last day, after the rounds of that day.
    const play_stats::Week w = play_stats::summarize(c.rounds, today + kDay / 4);
    // Oldest day first, today last: (120 + 30) / 60 = 2.5, then 300 / 60 = 5 three days later, and
    // (60 + 90) / 60 = 2.5 today. The 600 seconds from eight days ago appear nowhere.
    const std::array<double, 7> minutes = {2.5, 0, 0, 5, 0, 0, 2.5};
    for (size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(w.minutesPerDay[i], minutes[i]) << i;
    // Game 5 has 120 + 30 + 60 = 210 seconds and two wins in three rounds; game 11 has 300 + 90 =
    // 390, where a loss and a time-out count as played but not won. Game 9 was last used before
    // the week, so it is not even opened.
    struct Expect {
        int game, played, won;
        double seconds;
        bool opened;
    } games[] = {{5, 3, 2, 210, true},
                 {11, 2, 0, 390, true},
                 {9, 0, 0, 0, false},
                 {12, 0, 0, 0, true},
                 {1, 0, 0, 0, false}};
    for (const Expect& e : games) {
        SCOPED_TRACE(e.game);
        // The array starts at 0 and game numbers at 1.
        const auto& g = w.games[static_cast<size_t>(e.game - 1)];
        EXPECT_EQ(g.played, e.played);
        EXPECT_EQ(g.won, e.won);
        EXPECT_DOUBLE_EQ(g.seconds, e.seconds);
        EXPECT_EQ(g.opened, e.opened);
    }
    EXPECT_EQ(w.mostUsedDifficulty, 2) << "three rounds on +6 against two on +3";
    // The first two rounds join into one sitting of about 150 seconds and today's two stay apart
    // at 60 and 90, so the single round of 300 is the longest.
    EXPECT_DOUBLE_EQ(w.longestSittingSeconds, 300);
    EXPECT_FALSE(w.empty());
    EXPECT_TRUE(play_stats::summarize(c.rounds, today + 30 * kDay).empty());
}

TEST(PlayStatisticsTest, DamagedValuesAreNotRounds) {
    // Each object below breaks one rule of an end line: a game number out of range, a fraction for
    // a game, an unknown outcome, a negative or absurdly long time, a missing time, a time stamp
    // given as text. The last line is an array instead of an object.
    const char* lines[] = {
        R"({"time": 1, "event": "play_end", "value": "win", "game": 13, "seconds": 5})",
        R"({"time": 1, "event": "play_end", "value": "win", "game": 2.5, "seconds": 5})",
        R"({"time": 1, "event": "play_end", "value": "won", "game": 2, "seconds": 5})",
        R"({"time": 1, "event": "play_end", "value": "win", "game": 2, "seconds": -5})",
        R"({"time": 1, "event": "play_end", "value": "win", "game": 2, "seconds": 1e30})",
        R"({"time": 1, "event": "play_end", "value": "win", "game": 2})",
        R"({"time": "1", "event": "play_end", "value": "win", "game": 2, "seconds": 5})",
        R"(["time", 1])",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const play_stats::Contents c = play_stats::parse(line);
        // A rejected line still counts as a line, so the two results must not be confused.
        EXPECT_EQ(c.lines, 1);
        EXPECT_TRUE(c.rounds.empty());
    }
}

TEST(PlayStatisticsTest, TrimmingKeepsNinetyDaysAndTheFutureAndDropsUnreadableLines) {
    const double now = localNoon(2027, 6, 1);
    // Writes the time as whole milliseconds. The event is not one that makes a round, so keeping
    // or dropping it depends on its age alone.
    auto line = [](double t) {
        return R"({"time": )" + std::to_string(static_cast<long long>(t)) + R"(, "event": "x"})";
    };
    const std::string kept =
        line(now - 90 * kDay + 1000) + "\n" + line(now - 1) + "\n" + line(now + 2 * kDay) + "\n";
    // No value means the file can stay as it is, which is different from an empty text that would
    // have to be written.
    EXPECT_EQ(play_stats::keepRecent(kept, now), std::nullopt) << "nothing to drop: no rewrite";
    const std::string text = line(now - 91 * kDay) + "\n" + kept + "{\"time\": 12\n" + "\n";
    EXPECT_EQ(play_stats::keepRecent(text, now), kept);
}

// --- Through the scenes ------------------------------------------------------------------

class ParentPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerShellScenes();
        // Empty games are enough: the tests drive a round from outside by time, by the overlay
        // layers and by changing scene.
        for (auto [name, number] : {std::pair{"Game5_Memory", 5}, std::pair{"Game11_Mines", 11}})
            game_kit::registerGame(
                {name, number, game_kit::Theme::Sky, true, [](game_kit::Frame&) {}});
        GameHelper::GDPR_ACCEPTED = false;
    }

    // The clock starts at noon on Thursday 31 December 2026, six days before the Wednesday used as
    // "today", so a test advances it by six days in total to fill the week. `dt` is the length of
    // a frame in seconds, and no consent means the setting is left unwritten.
    void makeRunner(std::optional<int> consent, double dt = 1.0 / 60) {
        SceneRunner::Options o;
        o.dt = dt;
        runner = std::make_unique<SceneRunner>(o);
        if (consent) runner->world().settings().setInt("GDPR_ACCEPTED", *consent);
        runner->clock().set(localNoon(2027, 1, 6) - 6 * kDay);
    }
    fs::path file() const { return runner->dataDir() / play_stats::kFileName; }

    // Home shows no layer at all; leaving the scene is what ends such a round, and it is recorded
    // as left.
    enum class End { Win, Lose, Home };
    // One round of a game scene: it starts, runs `seconds`, ends, and the menu comes back.
    void play(const char* scene, int difficulty, double seconds, End end) {
        // Set before the load, because the round belongs to the difficulty the session has when
        // the game starts.
        session().difficulty = difficulty;
        ASSERT_TRUE(runner->load(scene));
        runner->seconds(seconds);
        if (end != End::Home)
            runner->find(end == End::Win ? "Overlays/WinLayer" : "Overlays/LoseLayer")
                ->setActive(true);
        // Runs for all three endings. After a win or a loss the round has already ended, and
        // leaving must not add a second end line.
        runner->world().loadScene("MainMenu");
        runner->frame();
    }

    // Loads the parent area only if it is not already active, so a second call after Back reopens
    // the page in the same scene. EXPECT is used because a fatal assertion cannot return from a
    // function with a result; callers must be ready for a null page.
    PlayPage* openPlayPage() {
        if (runner->world().activeSceneName() != "ParentalScreen") {
            EXPECT_TRUE(runner->load("ParentalScreen"));
            runner->frame();
        }
        EXPECT_TRUE(runner->click("Canvas/Buttons/Play"));
        return runner->component<PlayPage>("Canvas/PlayPage");
    }
    // A path that leads to no object counts as not active.
    bool active(const std::string& path) {
        SceneObject* o = runner->find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        auto* l = runner->component<TextLabel>(path);
        return l ? l->text : "<none>";
    }

    std::unique_ptr<SceneRunner> runner;
};

TEST_F(ParentPagesTest, AScriptedWeekOfPlayGivesTheExpectedBarsAndTiles) {
    makeRunner(1);
    // Rounds run in simulated time, so two minutes of play also move the clock; starting at noon
    // leaves ample room before the day changes.
    play("Game5_Memory", 1, 120, End::Win);  // six days ago
    play("Game5_Memory", 1, 30, End::Home);
    runner->clock().advance(3 * kDay);
    play("Game11_Mines", 2, 300, End::Lose);  // three days ago
    runner->clock().advance(3 * kDay);
    play("Game5_Memory", 2, 60, End::Win);  // today
    PlayPage* page = openPlayPage();
    ASSERT_NE(page, nullptr);

    const play_stats::Week& w = page->shown();
    // The bars are (120 + 30) / 60, 300 / 60 and 60 / 60 minutes. They are compared with a
    // tolerance because play is measured in frames.
    const std::array<double, 7> minutes = {2.5, 0, 0, 5, 0, 0, 1};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(w.minutesPerDay[i], minutes[i], 0.01) << i;
    // Difficulty 1 has 120 + 30 = 150 seconds and difficulty 2 has 300 + 60 = 360, so time decides
    // the equal count of rounds.
    EXPECT_EQ(w.mostUsedDifficulty, 2) << "two rounds each; +6 has more time";
    EXPECT_NEAR(w.longestSittingSeconds, 300, 0.2);
    EXPECT_TRUE(active("Canvas/PlayPage/Body/Week"));
    EXPECT_FALSE(active("Canvas/PlayPage/Body/Empty"));
    EXPECT_FALSE(active("Canvas/PlayPage/Body/Off"));
    const std::string games = "Canvas/PlayPage/Body/Games/";
    EXPECT_EQ(text(games + "Game5/Played"), "3 played");
    EXPECT_EQ(text(games + "Game5/Won"), "2 won");
    EXPECT_EQ(text(games + "Game11/Played"), "1 played");
    EXPECT_EQ(text(games + "Game11/Won"), "0 won");
    EXPECT_FLOAT_EQ(runner->component<TransparencyGroup>(games + "Game5")->alpha, 1);
    EXPECT_LT(runner->component<TransparencyGroup>(games + "Game9")->alpha, 0.5f)
        << "never opened: faded";
    EXPECT_FLOAT_EQ(runner->component<ImageWidget>(games + "Game11/TimeTrack/Time")->fillAmount(),
                    1)
        << "the busiest game's bar is full";
    // Bars are relative to the busiest game: 210 seconds for Game5 against 300 for Game11 gives
    // 0.7.
    EXPECT_NEAR(runner->component<ImageWidget>(games + "Game5/TimeTrack/Time")->fillAmount(),
                210.0 / 300, 0.01);
    const std::string chart = "Canvas/PlayPage/Body/Week/Chart/";
    // Day6 is today, a Wednesday, and the numbers run backwards from it, so Day5 is Tuesday and
    // Day0 the Thursday before.
    EXPECT_EQ(text(chart + "Day6/Name"), "Today");
    EXPECT_EQ(text(chart + "Day5/Name"), "Tue");
    EXPECT_EQ(text(chart + "Day0/Name"), "Thu");
    EXPECT_EQ(text(chart + "Day3/Value"), "5 min");
    // A day without play leaves its value blank instead of showing zero minutes.
    EXPECT_EQ(text(chart + "Day1/Value"), "");
    EXPECT_EQ(text("Canvas/PlayPage/Body/Week/Facts/Longest"), "Longest session: 5 min");
    EXPECT_EQ(text("Canvas/PlayPage/Body/Week/Facts/MostUsed"), "Most used: +6 years");

    // The file holds a start and an end for each round, in order.
    const auto lines = readTextFile(file());
    ASSERT_TRUE(lines);
    std::vector<std::string> events;
    // The parser returns a start as an entry of its own with `ended` false, so four rounds give
    // eight entries.
    for (const auto& r : play_stats::parse(*lines).rounds)
        events.push_back(std::to_string(r.game) +
                         (r.ended ? play_stats::toString(r.outcome) : std::string(" start")));
    EXPECT_EQ(events, (std::vector<std::string>{"5 start", "5win", "5 start", "5left", "11 start",
                                                "11loss", "5 start", "5win"}));

    // A week later every bar is empty and the page says so, with its picture.
    runner->clock().advance(7 * kDay);
    // The scene is not reloaded, so the page has to work out its week again each time it is
    // opened.
    runner->click("Canvas/PlayPage/Back");
    openPlayPage();
    EXPECT_FALSE(active("Canvas/PlayPage/Body/Week"));
    EXPECT_TRUE(active("Canvas/PlayPage/Body/Empty"));
    EXPECT_EQ(text("Canvas/PlayPage/Body/Empty/Title"), "No play yet");
}

TEST_F(ParentPagesTest, DayNamesAndCountsFollowTheSessionLanguage) {
    // The expected words cover a singular (one played) and a plural used for zero (none won),
    // along with today's name and Tuesday's.
    const std::pair<int, std::array<const char*, 4>> cases[] = {
        {2, {"Hoy", "mar", "1 jugada", "0 ganadas"}},
        {3, {"Hoje", "ter", "1 jogada", "0 ganhas"}},
    };
    for (const auto& [language, expected] : cases) {
        SCOPED_TRACE(language);
        makeRunner(1);
        // Moves from the Thursday to the Wednesday, so that Day5 is a Tuesday as the table
        // expects.
        runner->clock().advance(6 * kDay);
        play("Game11_Mines", 1, 5, End::Lose);
        // Changed after the round and before the page opens, so the words must be chosen when the
        // page is shown.
        GameHelper::IDIOMA = language;
        openPlayPage();
        EXPECT_EQ(text("Canvas/PlayPage/Body/Week/Chart/Day6/Name"), expected[0]);
        EXPECT_EQ(text("Canvas/PlayPage/Body/Week/Chart/Day5/Name"), expected[1]);
        EXPECT_EQ(text("Canvas/PlayPage/Body/Games/Game11/Played"), expected[2]);
        EXPECT_EQ(text("Canvas/PlayPage/Body/Games/Game11/Won"), expected[3]);
        // The language is static and outlives the runner, so English has to be put back for the
        // tests that follow.
        GameHelper::IDIOMA = 1;
    }
}

TEST_F(ParentPagesTest, WithoutAYesNothingIsWrittenAndThePageOffersToSwitchOn) {
    for (const std::optional<int> consent : {std::optional<int>{}, std::optional<int>{0}}) {
        // The trace prints 2 for "unanswered", since an empty optional has no number of its own.
        SCOPED_TRACE(consent.value_or(2));
        makeRunner(consent);
        play("Game5_Memory", 1, 10, End::Win);
        play("Game11_Mines", 1, 10, End::Home);
        // The file must not exist at all; an empty one would fail.
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(runner->world().services().analytics->events().empty());

        ASSERT_TRUE(runner->load("ParentalScreen"));
        runner->frame();
        // Without a stored answer the dialog is open as soon as the scene starts, and it has to be
        // answered before the page can be reached. A stored 0 brings no dialog.
        if (!consent) {
            ASSERT_TRUE(runner->click("Canvas/GDPRLayer/Panel/Decline"));
        }
        openPlayPage();
        EXPECT_TRUE(active("Canvas/PlayPage/Body/Off"));
        EXPECT_FALSE(active("Canvas/PlayPage/Body/Games"));
        EXPECT_FALSE(active("Canvas/PlayPage/Body/Week"));
        EXPECT_EQ(text("Canvas/PlayPage/Body/Off/Title"), "Play statistics are off");

        // "Switch on" asks the same question; a yes turns the page into an empty week.
        ASSERT_TRUE(runner->click("Canvas/PlayPage/Body/Off/SwitchOn"));
        EXPECT_TRUE(active("Canvas/GDPRLayer"));
        ASSERT_TRUE(runner->click("Canvas/GDPRLayer/Panel/Accept"));
        // Gives the page a frame to follow the new answer. The two earlier rounds were not
        // recorded, so the week it turns to is empty.
        runner->frame();
        EXPECT_FALSE(active("Canvas/PlayPage/Body/Off"));
        EXPECT_TRUE(active("Canvas/PlayPage/Body/Empty"));
        EXPECT_TRUE(active("Canvas/PlayPage/Body/Games"));
    }
}

TEST_F(ParentPagesTest, ANoRemovesWhatWasKeptAndAStartWithANoOnRecordToo) {
    makeRunner(std::nullopt);
    const std::string old = R"({"time": 1700000000000, "event": "diff_1"})"
                            "\n";
    ASSERT_TRUE(writeFileAtomically(file(), old));
    // Unanswered: kept until the parent answers.
    play_stats::tidyOnStart(runner->world());
    EXPECT_TRUE(fs::exists(file()));
    ASSERT_TRUE(runner->load("ParentalScreen"));
    runner->frame();
    ASSERT_TRUE(runner->click("Canvas/GDPRLayer/Panel/Decline"));
    // Declining removes the file at once, with no frame or restart in between.
    EXPECT_FALSE(fs::exists(file()));

    // An older version's file found at a start with the "no" stored.
    ASSERT_TRUE(writeFileAtomically(file(), old));
    // The 0 stored by Decline above is still in this world's settings, so tidying at the start now
    // deletes the file that it kept while the question was open.
    play_stats::tidyOnStart(runner->world());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ParentPagesTest, AStartDropsLinesOlderThanNinetyDays) {
    makeRunner(1);
    const double now = runner->clock().nowMilliseconds();
    const std::string recent =
        play_stats::endLine(now - 2 * kDay, 5, 1, play_stats::Outcome::Win, 30) + "\n";
    ASSERT_TRUE(writeFileAtomically(
        file(),
        play_stats::endLine(now - 120 * kDay, 5, 1, play_stats::Outcome::Win, 30) + "\n" + recent));
    play_stats::tidyOnStart(runner->world());
    // Compares the whole file: the line from two days ago stays byte for byte and the one from 120
    // days ago is gone.
    EXPECT_EQ(readTextFile(file()), recent);
    EXPECT_TRUE(runner->logged("dropped 1 of 2 lines"));
}

// The house advert and the "turn me sideways" picture both stand the game still: a round
// covered by one counts only the seconds it was in sight.
TEST_F(ParentPagesTest, ARoundCountsOnlyTheSecondsItWasNotCovered) {
    // A way to cover the running game and the matching way to uncover it, so both kinds of cover
    // go through the same timed round.
    struct Cover {
        const char* what;
        std::function<void(SceneRunner&, HouseAdverts&)> put;
        std::function<void(SceneRunner&)> takeAway;
    };
    const Cover covers[] = {
        {"advert",
         [](SceneRunner&, HouseAdverts& ads) {
             ads.show();
             // A failed assertion here leaves only the lambda; the pause check in the loop then
             // stops the test.
             ASSERT_NE(ads.overlay(), nullptr);
         },
         [](SceneRunner& r) {
             ASSERT_TRUE(r.click(std::string(HouseAdverts::kOverlayName) + "/Panel/Close"));
         }},
        {"turned upright",
         [](SceneRunner& r, HouseAdverts&) {
             // Taller than wide, which brings up the picture; the swapped size takes it away
             // again.
             r.resize({720, 1280});
         },
         [](SceneRunner& r) {
             r.resize({1280, 720});
         }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.what);
        makeRunner(1);
        HouseAdverts* ads = installHouseAdverts(runner->world());
        ASSERT_TRUE(runner->load("Game5_Memory"));
        // Six seconds of play must be enough for the load to finish, or show() would have nothing
        // to put up.
        ads->request("", {});  // it loads while the game plays
        runner->seconds(6);
        cover.put(*runner, *ads);
        runner->frame();
        // Without this check a cover that failed to pause the game could go unnoticed until the
        // sum of seconds came out wrong.
        ASSERT_TRUE(runner->world().scenePaused());
        runner->seconds(4);
        cover.takeAway(*runner);
        runner->frame();
        ASSERT_FALSE(runner->world().scenePaused());
        runner->seconds(5);
        runner->find("Overlays/WinLayer")->setActive(true);
        runner->frame();

        const auto lines = readTextFile(file());
        ASSERT_TRUE(lines);
        const auto rounds = play_stats::parse(*lines).rounds;
        // One start and one end, so the last entry is the finished round.
        ASSERT_EQ(rounds.size(), 2u);
        ASSERT_TRUE(rounds.back().ended);
        EXPECT_EQ(rounds.back().outcome, play_stats::Outcome::Win);
        // 6 seconds before and 5 after the cover make 11; the tolerance takes in the frames around
        // each change.
        EXPECT_NEAR(rounds.back().seconds, 11, 0.1) << "about four of fifteen were covered";
    }
}

// --- What we keep, and deleting it --------------------------------------------------------

class DeleteEverythingTest : public ParentPagesTest {
  protected:
    void SetUp() override {
        ParentPagesTest::SetUp();
        // Frames of 1/8 second are exact in binary floating point, so a hold adds up without
        // rounding and can stop precisely on the gate's limit.
        makeRunner(1, 0.125);
        runner->world().settings().setInt("FIRST_TIME", 0);
        runner->world().settings().setInt("DIFICULTAD", 3);
        // Writes the settings to disk now, so that their file is among those to be deleted.
        ASSERT_TRUE(runner->world().settings().flush());
        play("Game5_Memory", 1, 10, End::Win);
        const fs::path dir = runner->dataDir();
        // Mixes names that must go (the saved board, the .bad copies, the dot files with a random
        // ending) with two that must stay, notes.txt and settings.json.old. Only the names matter,
        // so the content is a single letter.
        for (const char* name :
             {"save_data.json", "settings.json.bad", "save_data.json.bad", ".save_data.json.Ab12Cd",
              ".settings.json.xYz789", "notes.txt", "settings.json.old"})
            std::ofstream(dir / name) << "x";
        ASSERT_TRUE(runner->load("ParentalScreen"));
        runner->frame();
        ASSERT_TRUE(runner->click("Canvas/Buttons/Stored"));
    }
    // Bare names in a sorted set, so the comparison does not depend on the order in which the
    // directory is read.
    std::set<std::string> listing() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(runner->dataDir()))
            names.insert(e.path().filename().string());
        return names;
    }
    // Holds the page's gate for `frames` frames of 1/8 s and lets go.
    void hold(int frames) {
        const std::string gate = "Canvas/StoredPage/Body/Bottom/DeleteEverything";
        const Vec2 at = *runner->centreOf(gate);
        runner->press(at);
        // One fewer than asked, as the press and release around it make up the count: hold(20) is
        // 20 * 0.125 = 2.5 s and hold(21) is 2.625 s.
        runner->frames(frames - 1);
        runner->release(at);
    }
};

TEST_F(DeleteEverythingTest, ThePageListsWhatIsStoredInPlainWords) {
    const std::string list = "Canvas/StoredPage/Body/List/";
    EXPECT_NE(text(list + "Settings/Text").find("difficulty +10 years"), std::string::npos)
        << text(list + "Settings/Text");
    EXPECT_NE(text(list + "Settings/Text").find("statistics on"), std::string::npos);
    runner->world().settings().setInt("VoiceOn", 0);
    // The page does not notice a setting changed behind it until it is refreshed.
    runner->component<StoredPage>("Canvas/StoredPage")->refresh();
    EXPECT_NE(text(list + "Settings/Text").find("VoiceOn 0"), std::string::npos)
        << "a setting the page has no words for is still listed";
    EXPECT_EQ(text(list + "Board/Text"), "a board in progress (save_data.json)");
    // The size is read from the real file, so the text stays right if the line format changes; the
    // two events are the start and end of the round played in SetUp.
    const auto size = fs::file_size(file());
    EXPECT_EQ(text(list + "Statistics/Text"),
              "2 events, " + std::to_string(size) + " B (analytics.jsonl)");
    // Searching backwards from position 0 can match only at the beginning, so this checks that the
    // text starts with the data folder.
    EXPECT_EQ(text(list + "Where/Text").rfind(runner->dataDir().string(), 0), 0u);
}

TEST_F(DeleteEverythingTest, AHoldLongerThanTheGateLeavesOnlyTheLockAndOtherFiles) {
    // The gate opens only when held for longer than 2.5 s, so stopping on the limit deletes
    // nothing and shows the hint.
    hold(20);  // exactly 2.5 s: not enough
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(active("Canvas/StoredPage/Body/Bottom/HoldHint"));

    hold(21);
    EXPECT_EQ(listing(), (std::set<std::string>{".mindora.lock", "notes.txt", "settings.json.old"}))
        << "nothing of ours but the lock; other files stay";
    // The values in memory must go as well as the file, or the next flush would write them back.
    EXPECT_FALSE(runner->world().settings().hasKey("DIFICULTAD"));
    // The first-run screen, and only the menu's own first-run values are stored again.
    runner->frames(2);
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
    EXPECT_TRUE(active("Canvas/DifficultyScreen"));
    // The fallback of 2 comes back because no answer is stored, so the parent will be asked again.
    EXPECT_EQ(runner->world().settings().getInt("GDPR_ACCEPTED", 2), 2);
    EXPECT_EQ(runner->world().settings().getInt("RATE_COUNT", -1), 1);
}

TEST_F(DeleteEverythingTest, AFileThatCannotBeRemovedIsShownAndLogged) {
    // A folder in the place of a file of ours cannot be removed by a file delete.
    const fs::path blocked = runner->dataDir() / "settings.json.bad";
    // SetUp has put a file of this name there, and it must go before a folder can take its place.
    fs::remove(blocked);
    // The inner folder keeps the outer one from being empty, as an empty folder could still be
    // removed.
    fs::create_directories(blocked / "inside");
    hold(21);
    runner->frame();
    // A failure keeps the parent on the page, where the message names the file, instead of going
    // on to the first-run screen.
    EXPECT_EQ(runner->world().activeSceneName(), "ParentalScreen");
    EXPECT_TRUE(active("Canvas/StoredPage/Body/Bottom/Failure"));
    EXPECT_EQ(text("Canvas/StoredPage/Body/Bottom/Failure"), "Not deleted: settings.json.bad");
    EXPECT_TRUE(runner->logged("cannot remove"));
    // One file that stays behind must not stop the deletion of the others.
    EXPECT_FALSE(fs::exists(file())) << "the rest went";
}

}  // namespace

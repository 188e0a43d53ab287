// A game covered by the house advert stands still: its clocks, tweens, routines, animations and
// physics wait while the advert is up and go on from where they were when it closes, while the
// advert's own animation runs. Checked in every game against a run that was never covered.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testing/dump.h"
#include "shell/game_helper.h"
#include "shell/house_adverts.h"
#include "tests/support/game_test.h"
#include "ui/tween/tween.h"

using namespace engine;
using nlohmann::json;

namespace {

// The scene's objects as the dump shows them, the advert left out.
json sceneObjects(World& world) {
    json out = json::array();
    // Reading a rectangle the layout pass skips (an inactive one) brings its position up to
    // date, so the first reading may show an older one: the second is the settled state.
    dumpWorldJson(world);
    json dump = json::parse(dumpWorldJson(world));
    for (json& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind(HouseAdverts::kOverlayName, 0) != 0) out.push_back(std::move(o));
    }
    return out;
}

// The first difference between two dumps (numbers equal to a few millionths), or "".
std::string firstDifference(const json& a, const json& b, const std::string& where = "") {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x)) ? ""
                                                                        : where + ": " + a.dump() +
                                                                              " vs " + b.dump();
    }
    if (a.type() != b.type()) return where + ": " + a.dump() + " vs " + b.dump();
    if (a.size() != b.size()) {
        // Objects that came or went: name the first one not in both.
        if (a.is_array())
            for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i].value("path", "") != b[i].value("path", ""))
                    return where + "[" + std::to_string(i) + "]: " + a[i].value("path", "") +
                           " vs " + b[i].value("path", "");
        return where + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) +
               " entries";
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string at = a[i].is_object() && a[i].contains("path")
                                       ? a[i]["path"].get<std::string>()
                                       : where + "[" + std::to_string(i) + "]";
            if (std::string d = firstDifference(a[i], b[i], at); !d.empty()) return d;
        }
        return "";
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return where + ": no " + it.key();
            if (std::string d = firstDifference(*it, b[it.key()], where + "." + it.key());
                !d.empty())
                return d;
        }
        return "";
    }
    return a == b ? "" : where + ": " + a.dump() + " vs " + b.dump();
}

struct Case {
    const char* scene;
    int difficulty;
    // Sets something going (a tap, a drag, the start button) just before the advert comes.
    std::function<void(game_test::GameRun&)> setGoing;
    bool moves = true;  // false: nothing in this game runs on its own
};
void nothing(game_test::GameRun&) {}
void tapping(game_test::GameRun& run, const char* path) {
    ASSERT_TRUE(run.tap(path)) << path;
}

const Case kCases[] = {
    {"Game1_Guess", 1, nothing},  // the round's clock
    {"Game2_WordSearch", 1,
     [](game_test::GameRun& run) {
         tapping(run, "Canvas/PlayArea/Pages/MainScreen/Content/CategoryList/"
                      "CategoryItem(Clone)[0]/Item");
         // The board is made on a worker: wait for its letters. Untimed, it then rests.
         ASSERT_TRUE(run.runUntil(
             [&] {
                 return run.find("Canvas/PlayArea/Pages/GameScreen/Content/Grid/Letters/"
                                 "grid_container/template_character_grid_item(Clone)") != nullptr;
             },
             3));
         run.runUntil(5.0);  // the same moment in every run, however long the worker took
         run.runFor(0.5);
     },
     false},
    {"Game3_Concentration", 1, nothing},  // the ball's passes
    {"Game4_Sudoku", 1, [](game_test::GameRun& run) { tapping(run, "Canvas/PlayArea/Sudoku/Board/Cell4-4"); }},
    {"Game5_Memory", 1,
     [](game_test::GameRun& run) { tapping(run, "Canvas/PlayArea/Board/Carta(Clone)[0]/Tapa"); }},
    {"Game6_Find", 2,
     [](game_test::GameRun& run) {
         // The start panel takes a press anywhere; then the round's clock runs.
         run.runner().touchBegin({640, 200}, 1);
         run.runner().touchEnd({640, 200}, 1);
         run.runFor(0.2);
         ASSERT_FALSE(run.find("StartPanel")->activeSelf());
     }},
    {"Game7_Shapes", 3, nothing},
    {"Game8_Puzzle", 1, nothing},
    {"Game9_Maze", 1,
     [](game_test::GameRun& run) {
         // The finger pulls the ball across the board; the advert comes while it rolls.
         const Vec3 b = run.find("Canvas/PlayArea/Maze/Ball")->transform().position();
         run.runner().touchBegin({b.x, b.y}, 1);
         run.runner().touchMove({b.x + 600, b.y}, 1);
     }},
    {"Game10_Memory2", 1, nothing},
    {"Game11_Mines", 1, [](game_test::GameRun& run) { tapping(run, "Canvas/Mesa/Board/3,3"); },
     false},
    {"Game12_Cup", 1, nothing},  // the cup lifts, the ball shows, the shuffle
};

class AdvertPause : public ::testing::TestWithParam<Case> {
  protected:
    // Starts the game and gets an advert ready, as leaving a game does (the game plays on
    // while it loads), then sets something going.
    HouseAdverts* startWithAdvertReady(game_test::GameRun& run) {
        EXPECT_TRUE(run.start({GetParam().scene, GetParam().difficulty, 5}));
        HouseAdverts* ads = installHouseAdverts(run.world());
        GameHelper::RequestInterstitial();
        run.runFor(HouseAdverts::kLoadMilliseconds / 1000.0 + 0.1);
        GetParam().setGoing(run);
        return ads;
    }
};

TEST_P(AdvertPause, TheCoveredGameStandsStillAndGoesOnWhereItWasWhenTheAdvertCloses) {
    constexpr double kCovered = 4, kAfter = 2;

    // The game never covered, which moves on its own meanwhile (one run at a time: games
    // keep statics of the world they run in).
    double goingAt = 0;
    json expected;
    size_t soundsExpected = 0;
    {
        game_test::GameRun plain;
        startWithAdvertReady(plain);
        goingAt = plain.now();
        const json going = sceneObjects(plain.world());
        plain.runFor(kAfter);
        expected = sceneObjects(plain.world());
        if (GetParam().moves) {
            ASSERT_NE(firstDifference(going, expected), "") << "at rest";
        }
        soundsExpected = plain.sounds().played().size();
    }

    game_test::GameRun run;
    HouseAdverts* ads = startWithAdvertReady(run);
    ASSERT_NEAR(run.now(), goingAt, 1e-9);
    const size_t soundsBefore = run.sounds().played().size();
    GameHelper::ShowIntestitial();
    ASSERT_NE(ads->overlay(), nullptr);
    const long long coveredAt = run.world().frameCount();
    run.runner().frame();  // laid out once more, as the dump does not lay out
    const json covered = sceneObjects(run.world());

    // The advert's own animation runs meanwhile.
    SceneObject* title = run.find("HouseAdvert/Panel/Title");
    ASSERT_NE(title, nullptr);
    Tween::ScaleX(title, TweenStyle::Linear, 1, 2, 1000);
    run.runFor(0.5);
    EXPECT_NEAR(title->transform().localScale.x, 1.5f, 0.05f);

    run.runFor(kCovered - 0.5);
    EXPECT_EQ(firstDifference(covered, sceneObjects(run.world())), "") << "while covered";
    EXPECT_EQ(run.sounds().played().size(), soundsBefore) << "no sound from under the advert";

    ASSERT_TRUE(run.runner().click(std::string(HouseAdverts::kOverlayName) + "/Panel/Close"));
    ASSERT_EQ(ads->overlay(), nullptr);
    EXPECT_FALSE(run.world().scenePaused());
    const size_t closeSounds = run.sounds().played().size() - soundsBefore;  // the button's
    // The frames the advert was up, closing frames included, did not count for the game.
    const double pausedFor = static_cast<double>(run.world().frameCount() - coveredAt) * run.dt();
    run.runUntil(goingAt + pausedFor + kAfter);
    EXPECT_EQ(firstDifference(expected, sceneObjects(run.world())), "") << "after the advert";
    EXPECT_EQ(run.sounds().played().size(), soundsExpected + closeSounds);
}

// Leaving a game with an advert loads the next scene under it: that game waits for the advert to
// close before it starts (Cups would lift its cup and shuffle unseen).
TEST(AdvertPauseAcrossALoad, TheNextGameStartsWhenTheAdvertCloses) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game1_Guess", 1, 22}));
    HouseAdverts* ads = installHouseAdverts(run.world());
    GameHelper::RequestInterstitial();
    run.runFor(HouseAdverts::kLoadMilliseconds / 1000.0 + 0.1);
    GameHelper::ShowIntestitial();
    ASSERT_NE(ads->overlay(), nullptr);
    run.world().loadScene("Game12_Cup");
    run.runFor(0.1);
    ASSERT_EQ(run.world().activeSceneName(), "Game12_Cup");
    ASSERT_NE(ads->overlay(), nullptr);
    const json fresh = sceneObjects(run.world());
    run.runFor(10);
    EXPECT_EQ(firstDifference(fresh, sceneObjects(run.world())), "");
    const auto moves = [&] {
        const json dump = json::parse(dumpWorldJson(run.world()));
        for (const json& o : dump["objects"])
            if (o["path"] == "Game12_Cup") return o.value("MOVIMENTS", -1);
        return -1;
    };
    const int shuffles = moves();
    EXPECT_GT(shuffles, 0) << "none made yet";

    ASSERT_TRUE(run.runner().click(std::string(HouseAdverts::kOverlayName) + "/Panel/Close"));
    run.runFor(6);
    EXPECT_NE(firstDifference(fresh, sceneObjects(run.world())), "") << "the game started";
    EXPECT_LT(moves(), shuffles) << "and shuffles now";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, AdvertPause, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.scene);
                         });

}  // namespace

// The kit's answer to unanswered taps, in real game scenes: a tap a game ignores gets one soft
// sound and a ring that fades, a tap the game answers or a drag gets nothing more, and the
// game's own handling is untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "games/cards/game11_mines.h"
#include "games/cards/game8_puzzle.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

Vec2 centreOf(const SceneObject* o) {
    const Vec3 p = o->transform().position();
    return {p.x, p.y};
}

std::string coveredCells(const Game11_Mines& game) {
    std::string out;
    for (const SceneObject* c : game.cartas())
        out += c->getComponent<Element>()->isCovered() ? '#' : '.';
    return out;
}

// Starts Mines and opens one safe cell by a tap; returns that cell.
Element* openSafeCell(game_test::GameRun& run) {
    auto* game = run.component<Game11_Mines>("Game11_Mines");
    run.runFor(0.2);
    for (SceneObject* c : game->cartas()) {
        auto* e = c->getComponent<Element>();
        if (e->mine) continue;
        run.tap(c->path());
        run.runFor(0.1);
        return e;
    }
    return nullptr;
}

void tapAt(game_test::GameRun& run, Vec2 p, int finger = 1) {
    run.runner().touchBegin(p, finger);
    run.runner().touchEnd(p, finger);
}

TEST(TapEcho, ATapTheGameIgnoresGetsOneSoftSoundAndAFadingRingAtTheFinger) {
    struct Case {
        const char* scene;
        // Brings the game to the moment and returns a spot it ignores.
        std::function<Vec2(game_test::GameRun&)> spot;
        // What the game shows, the same before and after the tap.
        std::function<std::string(game_test::GameRun&)> state;
    };
    const auto bare = [](game_test::GameRun& run) {
        run.runFor(1);
        return Vec2{1266, 14};
    };
    const auto nothing = [](game_test::GameRun&) { return std::string(); };
    const Case cases[] = {
        {"Game8_Puzzle",
         [](game_test::GameRun& run) {
             // The spot a piece leaves in the tray once it is on its place.
             auto* game = run.component<Game8_Puzzle>("Game8_Puzzle");
             run.runFor(5.6);
             SceneObject* piece = game->cartes().at(0);
             const Vec2 home = centreOf(piece);
             const Vec2 to = centreOf(game->place(std::stoi(piece->name())));
             run.runner().touchBegin(home, 1);
             run.runner().touchMove(to, 1);
             run.runner().touchEnd(to, 1);
             run.runFor(0.1);
             EXPECT_FALSE(piece->activeSelf()) << "placed";
             return home;
         },
         [](game_test::GameRun& run) {
             auto* game = run.component<Game8_Puzzle>("Game8_Puzzle");
             std::string s;
             for (const SceneObject* p : game->cartes()) s += p->activeSelf() ? 'o' : '-';
             return s;
         }},
        {"Game12_Cup", bare, nothing},
        {"Game5_Memory", bare, nothing},
        {"Game7_Shapes", bare, nothing},
        {"Game1_Guess",
         [](game_test::GameRun& run) {
             // Just as the picture's clock ticks: a sound the game makes by itself answers
             // no tap.
             run.runFor(1);
             const int ticks = run.played("tick");
             EXPECT_TRUE(run.runUntil([&] { return run.played("tick") > ticks; }, 2));
             return Vec2{1266, 14};
         },
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({c.scene, 1, 3}));
        const Vec2 p = c.spot(run);
        const std::string before = c.state(run);
        ASSERT_EQ(run.played("soft_tap"), 0);

        tapAt(run, p);
        EXPECT_EQ(run.played("soft_tap"), 0) << "judged once the frame of the lift has run";
        const double lifted = run.now();
        run.runner().frame();
        EXPECT_EQ(run.played("soft_tap"), 1);
        SceneObject* ring = run.find("TapEcho/Ring");
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->activeInHierarchy());
        const Vec2 at = ring->rect()->worldCenter();
        EXPECT_NEAR(at.x, p.x, 1);
        EXPECT_NEAR(at.y, p.y, 1);
        EXPECT_EQ(c.state(run), before) << "the game still ignores the tap";

        run.runUntil(lifted + 0.35);
        EXPECT_FALSE(ring->activeInHierarchy()) << "gone in about 0.3 s";
        EXPECT_EQ(run.played("soft_tap"), 1);
    }
}

TEST(TapEcho, QuickTapsEachGetTheirOwnAnswer) {
    // The second finger goes down in the frame the first tap is answered: that answer is not
    // the second tap's.
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game12_Cup", 1, 3}));
    run.runFor(1);
    run.runner().touchBegin({1266, 14}, 1);
    run.runner().touchEnd({1266, 14}, 1);
    run.runner().touchBegin({1266, 40}, 2);
    EXPECT_EQ(run.played("soft_tap"), 1);
    run.runner().touchEnd({1266, 40}, 2);
    run.runner().frame();
    EXPECT_EQ(run.played("soft_tap"), 2);
}

TEST(TapEcho, TapsTheGameAnswersAndDragsGetNothingMore) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game11_Mines", 1, 3}));
    Element* open = openSafeCell(run);
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(open->isCovered());
    // An open cell is still a button: its tap answers, and the board stays as it was.
    const std::string cells = coveredCells(*run.component<Game11_Mines>("Game11_Mines"));
    const int taps = run.played("tap");
    tapAt(run, centreOf(&open->object()));
    run.runFor(0.2);
    EXPECT_EQ(run.played("tap"), taps + 1);
    EXPECT_EQ(coveredCells(*run.component<Game11_Mines>("Game11_Mines")), cells);
    EXPECT_EQ(run.played("soft_tap"), 0);

    // A finger that travels over the background is a drag, not a tap.
    run.runner().touchBegin({1266, 14}, 2);
    run.runner().touchMove({1100, 14}, 2);
    run.runner().touchEnd({1100, 14}, 2);
    run.runFor(0.2);
    EXPECT_EQ(run.played("soft_tap"), 0);

    // Touches anywhere are the game in concentration: each answers with its own sound.
    ASSERT_TRUE(run.start({"Game3_Concentration", 1, 3}));
    run.runFor(1);
    const size_t sounds = run.sounds().played().size();
    tapAt(run, {1266, 14});
    run.runFor(0.2);
    EXPECT_GT(run.sounds().played().size(), sounds);
    EXPECT_EQ(run.played("soft_tap"), 0);
}

}  // namespace

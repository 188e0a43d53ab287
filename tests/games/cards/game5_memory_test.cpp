// Memory pairs in its scene: the deal per difficulty, the pair and mismatch timelines, the lock,
// covers that take no click once open, and the win overlay after the last pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game5_memory.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

// Plays the scene through GameRun and tells cards apart by the name of their picture, which is how
// the tests find pairs in a shuffled deal. start() fills the three pointers and must run first;
// the short-pool test is the exception and sets up its own runner. Helpers that click go through
// `runner`, while until() and playedAt() go through `run`.
class Game5MemoryTest : public ::testing::Test {
  protected:
    // Each call launches the scene again and refreshes all three pointers. A Pick or a list of
    // pairs belongs to the deal it was read from and has to be taken again afterwards.
    void start(int dificultad, uint32_t seed = 7, Vec2 screen = {1280, 720}) {
        ASSERT_TRUE(run.start({"Game5_Memory", dificultad, seed, screen}));
        runner = &run.runner();
        sounds = &run.sounds();
        game = run.component<Game5_Memory>("Game5_Memory");
        ASSERT_NE(game, nullptr);
    }

    SceneObject* card(int k) const { return game->cartas().at(static_cast<size_t>(k)); }
    // Reads the face under the cover, so it works on closed cards too. Both cards of a pair give
    // the same name, since the name stands for the picture and not for the card.
    std::string picture(int k) const {
        const Texture* t =
            card(k)->find("Interior/Imatge")->getComponent<RawImageWidget>()->texture;
        return t ? t->name : "";
    }
    // `part` is "Tapa" for the cover or "Interior" for the face. Each has its own player, so one
    // card can run two clips at once.
    AnimationPlayer* player(int k, const char* part) const {
        return card(k)->find(part)->getComponent<AnimationPlayer>();
    }
    // Clicks the card's cover the way a finger does (press and release on screen).
    void tap(int k) { ASSERT_TRUE(runner->click(card(k)->path() + "/Tapa")); }
    // Looks at the back drawn inside the cover, not at the cover object, which can still be found
    // after it has flipped away.
    bool coverShown(int k) const { return card(k)->find("Tapa/Dors")->activeInHierarchy(); }

    // Two cards with the same picture, and one with another.
    struct Pick {
        int a, b, other;
    };
    // Groups the cards by picture name, and the map keeps the names in alphabetical order.
    // `firstPair` chooses the name, so pick(0) and pick(2) give different pairs on a board with at
    // least three pictures. It needs a dealt board with two cards or more for the chosen name.
    Pick pick(int firstPair = 0) const {
        std::map<std::string, std::vector<int>> byName;
        for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k)
            byName[picture(k)].push_back(k);
        auto it = std::next(byName.begin(), firstPair);
        const int a = it->second[0], b = it->second[1];
        // The odd card comes from the next name, or from the first one when the chosen name is the
        // last. With four names, pick(3) takes its other card from name 0.
        const int other =
            std::next(it) != byName.end() ? std::next(it)->second[0] : byName.begin()->second[0];
        return {a, b, other};
    }
    // One entry per picture, ordered by name and not by place on the board. The indices are copies
    // and stay valid while cards are being opened.
    std::vector<std::vector<int>> pairs() const {
        std::map<std::string, std::vector<int>> byName;
        for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k)
            byName[picture(k)].push_back(k);
        std::vector<std::vector<int>> out;
        for (auto& [name, ks] : byName) out.push_back(ks);
        return out;
    }
    // Runs frames until `t` seconds after `from`.
    void until(double from, double t) { run.runUntil(from + t); }
    // Seconds from `from` to the play; a non-null `volume` also receives how loud it was.
    double playedAt(const std::string& clip, double from, float* volume = nullptr) const {
        return run.playedAt(clip, from, volume);
    }

    game_test::GameRun run;
    SceneRunner* runner = nullptr;
    RecordingAudioBackend* sounds = nullptr;
    Game5_Memory* game = nullptr;
};

TEST_F(Game5MemoryTest, DealsEachOfTheFirstPairsManyShuffledPicturesOnExactlyTwoCards) {
    struct Case {
        int dificultad, cols, rows;
    };
    // 0 and 7 lie outside the three levels and are expected to fall back to the hard grid: 9 × 6 =
    // 54 cards, 27 pairs.
    const Case cases[] = {{1, 4, 2}, {2, 5, 4}, {3, 9, 6}, {0, 9, 6}, {7, 9, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DIFICULTAD " << c.dificultad);
        start(c.dificultad);
        const int cards = c.cols * c.rows, pairs = cards / 2;
        EXPECT_EQ(game->COLS, c.cols);
        EXPECT_EQ(game->ROWS, c.rows);
        EXPECT_EQ(game->aciertoToWin(), pairs);
        ASSERT_EQ(static_cast<int>(game->cartas().size()), cards);

        std::map<std::string, int> seen;
        for (int k = 0; k < cards; ++k) ++seen[picture(k)];
        // The deal must use the front of the shuffled pool, as many entries as there are pairs. On
        // the easy board that is the first four of them.
        std::set<std::string> firstOfPool;
        for (int i = 0; i < pairs; ++i) firstOfPool.insert(game->texturasCartas[i]->name);
        EXPECT_EQ(static_cast<int>(firstOfPool.size()), pairs);  // distinct names in the pool
        std::set<std::string> dealt;
        for (const auto& [name, n] : seen) {
            EXPECT_EQ(n, 2) << name;
            dealt.insert(name);
        }
        // Set equality works both ways: no picture from further back in the pool was dealt, and
        // none of the front ones was passed over.
        EXPECT_EQ(dealt, firstOfPool);
    }
}

// The table (and so every card on it) is on screen and clear of the home button on every
// screen shape and after a resize, with cards a small finger can hit: at least a tenth of the
// screen height (72 canvas units), even on hard.
TEST_F(Game5MemoryTest, BoardFitsEveryScreenShapeClearOfTheHomeButton) {
    const game_test::Fit fit{"Canvas/PlayArea/Mesa", {"Canvas/Home"}, 72};
    for (const game_test::ScreenChange& c : game_test::screenChangesWith({})) {
        for (const int dificultad : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << game_test::describe(c) << " DIFICULTAD " << dificultad);
            start(dificultad, 7, c.from);
            runner->resize(c.to);
            runner->frame();
            ASSERT_NO_FATAL_FAILURE(game_test::expectBoardFits(run, c.to, game->cartas(), fit));
        }
    }
}

// A window resize, a rotation or split screen mid-game re-lays the board in the next layout
// pass: the table stays on screen and clear of the home button, cards keep their numbers.
TEST_F(Game5MemoryTest, BoardFollowsAResizeMidGame) {
    struct Case {
        int dificultad;
        Vec2 from, to;
    };
    const Case cases[] = {{3, {2400, 1080}, {1024, 768}},
                          {1, {1280, 720}, {800, 600}},
                          {1, {1280, 720}, {960, 720}},
                          {2, {1024, 768}, {1600, 720}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "x" << c.from.y << " -> " << c.to.x << "x"
                                        << c.to.y << " DIFICULTAD " << c.dificultad);
        start(c.dificultad, 7, c.from);
        const Pick p = pick();
        tap(p.a);
        runner->resize(c.to);
        runner->frame();
        ASSERT_NO_FATAL_FAILURE(game_test::expectBoardFits(
            run, c.to, game->cartas(), {"Canvas/PlayArea/Mesa", {"Canvas/Home"}, 72}));
        // The game goes on: the turn's second card still makes the pair.
        tap(p.b);
        EXPECT_EQ(game->aciertos(), 1);
    }
}

// A small child confuses cat, tiger and lion (or bear, panda and teddy): a board never deals
// two pictures of one look-alike group.
TEST_F(Game5MemoryTest, NoBoardDealsTwoLookAlikes) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The two larger boards need 10 and 27 different pictures, which makes a clash far
        // likelier than with the 4 of the easy one.
        for (int dificultad : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " DIFICULTAD " << dificultad);
            start(dificultad, seed);
            std::map<std::string, std::string> groupOf;
            for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k) {
                const std::string name = picture(k);
                const std::string group(lookAlikeGroup(name));
                // A picture that belongs to no group cannot clash with another.
                if (group.empty()) continue;
                // emplace keeps the entry that is already there. The second card of a pair finds
                // its own name and passes; a different name under the same group is the look-alike
                // the test is after.
                auto [it, fresh] = groupOf.emplace(group, name);
                EXPECT_TRUE(fresh || it->second == name) << name << " and " << it->second;
            }
        }
    }
}

TEST_F(Game5MemoryTest, PoolIsShuffledPerRoundAndPlacesDifferWithTheSeed) {
    start(3, 1);
    std::vector<std::string> pool1, cards1;
    for (const Texture* t : game->texturasCartas) pool1.push_back(t->name);
    for (int k = 0; k < 54; ++k) cards1.push_back(picture(k));
    std::set<std::string> distinct(pool1.begin(), pool1.end());
    // 54 cards need 27 pictures. With fewer, the deal would have to repeat some.
    EXPECT_GE(distinct.size(), 27u);
    EXPECT_EQ(distinct.size(), pool1.size());

    start(3, 2);
    std::vector<std::string> pool2, cards2;
    for (const Texture* t : game->texturasCartas) pool2.push_back(t->name);
    for (int k = 0; k < 54; ++k) cards2.push_back(picture(k));
    // Compares the order, which the seed decides. The sorted comparison further down then shows
    // that just the order changed and not the contents.
    EXPECT_NE(pool1, pool2);
    EXPECT_NE(cards1, cards2);
    std::sort(pool1.begin(), pool1.end());
    std::sort(pool2.begin(), pool2.end());
    EXPECT_EQ(pool1, pool2);  // the same pool, another order
}

// A pool too small for the grid (scene data gone wrong) must not read past its end: the round
// still deals every card, repeating pictures in even numbers so that every card can be matched.
TEST_F(Game5MemoryTest, ShortPoolRepeatsPicturesInsteadOfReadingPastItsEnd) {
    // Goes around start() because the pool has to be cut after the scene is loaded but before its
    // first frame, which is when the cards are dealt.
    SceneRunner::Options o;
    o.difficulty = 3;
    auto own = std::make_unique<SceneRunner>(o);
    runner = own.get();
    ASSERT_TRUE(runner->load("Game5_Memory"));
    game = runner->component<Game5_Memory>("Game5_Memory");
    // Five pictures for 54 cards: indexing the pool by pair number would run past its end from the
    // sixth pair on.
    game->texturasCartas.resize(5);
    runner->frame();
    EXPECT_TRUE(runner->logged("5 pictures for 27 pairs"));
    std::map<std::string, int> seen;
    for (int k = 0; k < 54; ++k) ++seen[picture(k)];
    EXPECT_EQ(seen.size(), 5u);
    // Two cards per picture is impossible here. Even counts, such as 12, 12, 10, 10 and 10, still
    // leave a partner for each card.
    for (const auto& [name, n] : seen) EXPECT_EQ(n % 2, 0) << name;
}

TEST_F(Game5MemoryTest, PairTimelineSoundAndBounceAtPointEightLockOffAtOne) {
    start(1);
    const Pick p = pick();
    tap(p.a);
    EXPECT_EQ(sounds->count("card_flip"), 1);
    // Opening takes two clips at once, one on the cover and one on the face.
    EXPECT_EQ(player(p.a, "Tapa")->currentClip(), "AbrirTapa");
    EXPECT_EQ(player(p.a, "Interior")->currentClip(), "AbrirCarta");
    // touchIndex counts the cards opened in the current turn. One open card does not lock the
    // board, as the turn still needs a second.
    EXPECT_EQ(game->touchIndex(), 1);
    EXPECT_FALSE(game->stopGame());

    tap(p.b);
    // Read straight after the second tap; the times below are measured from it.
    const double t0 = runner->world().time();
    EXPECT_TRUE(game->stopGame());
    // The second card ends the turn at once: the lock goes on, the index returns to 0 and the pair
    // is already counted, 0.8 s before anything is heard.
    EXPECT_EQ(game->touchIndex(), 0);
    EXPECT_EQ(game->aciertos(), 1);
    EXPECT_EQ(sounds->count("card_flip"), 2);

    // One frame early nothing has happened yet, and at 0.8 s it has. The two checks pin the event
    // to a single frame, as do the later ones in this test and the next.
    until(t0, 0.8 - runner->dt());
    EXPECT_EQ(sounds->count("correct"), 0);
    EXPECT_EQ(player(p.a, "Interior")->currentClip(), "AbrirCarta");
    until(t0, 0.8);
    EXPECT_NEAR(playedAt("correct", t0), 0.8, 1e-6);
    for (int k : {p.a, p.b}) EXPECT_EQ(player(k, "Interior")->currentClip(), "AciertoCarta");
    EXPECT_EQ(sounds->count("wrong"), 0);

    until(t0, 1.0 - runner->dt());
    EXPECT_TRUE(game->stopGame());
    until(t0, 1.0);
    EXPECT_FALSE(game->stopGame());
    // The pair stays open, faces up.
    runner->seconds(1);
    for (int k : {p.a, p.b}) {
        EXPECT_FALSE(coverShown(k));
        // The face is shown and hidden by its horizontal scale: 1 is fully open, and a closed card
        // has 0.
        EXPECT_FLOAT_EQ(card(k)->find("Interior")->transform().localScale.x, 1.0f);
    }
}

TEST_F(Game5MemoryTest,
       MismatchTimelineShakeAtPointFourCoversCloseAtPointNineLockOffAtOnePointTwo) {
    start(2);
    const Pick p = pick();
    tap(p.a);
    // `other` has a different picture, so the turn ends in a mismatch: the lock goes on just as
    // for a pair, but nothing is counted.
    tap(p.other);
    const double t0 = runner->world().time();
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(game->aciertos(), 0);

    until(t0, 0.4 - runner->dt());
    EXPECT_EQ(sounds->count("wrong"), 0);
    until(t0, 0.4);
    // Starts at 0 so that the 0.5 expected below must have been written by playedAt: the error
    // sound plays at half volume.
    float volume = 0;
    EXPECT_NEAR(playedAt("wrong", t0, &volume), 0.4, 1e-6);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    for (int k : {p.a, p.other}) EXPECT_EQ(player(k, "Interior")->currentClip(), "FalloCarta");

    until(t0, 0.9 - runner->dt());
    // The shake runs on the face alone; until 0.9 s the cover still has its opening clip.
    EXPECT_EQ(player(p.a, "Tapa")->currentClip(), "AbrirTapa");
    until(t0, 0.9);
    for (int k : {p.a, p.other}) {
        EXPECT_EQ(player(k, "Tapa")->currentClip(), "CerrarTapa");
        EXPECT_EQ(player(k, "Interior")->currentClip(), "CerrarCarta");
    }
    EXPECT_EQ(sounds->count("correct"), 0);

    // The lock outlasts the start of the closing by 0.3 s, so a new click cannot land on a cover
    // that is still moving.
    until(t0, 1.2 - runner->dt());
    EXPECT_TRUE(game->stopGame());
    until(t0, 1.2);
    EXPECT_FALSE(game->stopGame());
    // Face down again: covers back and clickable, faces squashed away.
    for (int k : {p.a, p.other}) {
        EXPECT_TRUE(coverShown(k));
        EXPECT_FLOAT_EQ(card(k)->find("Tapa")->transform().localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(card(k)->find("Interior")->transform().localScale.x, 0.0f);
    }
    // The first click of the next turn may be a card of the last one.
    tap(p.a);
    EXPECT_EQ(game->touchIndex(), 1);
    // Two flips from the mismatched turn and one from this tap. Closing the covers adds none.
    EXPECT_EQ(sounds->count("card_flip"), 3);
}

TEST_F(Game5MemoryTest, ClicksDuringTheLockAreIgnoredEntirely) {
    for (const bool pair : {true, false}) {
        SCOPED_TRACE(pair ? "pair" : "mismatch");
        start(3);
        const Pick p = pick();
        // pick() uses the first two names and pick(2) the third, so q.a is a card the current turn
        // has not touched.
        const Pick q = pick(2);
        tap(p.a);
        tap(pair ? p.b : p.other);
        const double t0 = runner->world().time();
        const int flips = sounds->count("card_flip");
        // Other cards, early and late in the lock.
        for (double at : {0.1, pair ? 0.95 : 1.15}) {
            // A tap takes two frames itself. Starting that much earlier lets the click arrive at
            // the time being tested.
            until(t0, at - 2 * runner->dt());
            tap(q.a);
            EXPECT_EQ(sounds->count("card_flip"), flips);
            EXPECT_EQ(game->touchIndex(), 0);
            EXPECT_TRUE(coverShown(q.a));
            // An empty clip name means that the cover has not played anything since the deal,
            // which rules out a flip that was started and then undone.
            EXPECT_TRUE(player(q.a, "Tapa")->currentClip().empty());
        }
        // Confirms that the late tap really fell inside the lock; otherwise the checks above would
        // prove nothing.
        EXPECT_TRUE(game->stopGame());
    }
}

TEST_F(Game5MemoryTest, OpenAndMatchedCardsTakeNoClickBecauseTheirCoverFlippedAway) {
    start(1);
    const Pick p = pick();
    tap(p.a);
    // Gives the opening clip time to finish, since the cover has to be gone for the next press to
    // pass it by.
    runner->seconds(0.5);
    EXPECT_FALSE(coverShown(p.a));
    // The press lands on the open face: nothing under it handles a click.
    tap(p.a);
    EXPECT_EQ(sounds->count("card_flip"), 1);
    // The handler logs this line when the same card comes twice in a turn. Its absence shows that
    // the click did not get as far as the handler.
    EXPECT_FALSE(runner->logged("toca una carta diferente"));
    EXPECT_EQ(game->touchIndex(), 1);

    tap(p.b);
    // Longer than the 1.0 s lock of a pair, so the taps that follow are turned away by the missing
    // covers and not by the lock.
    runner->seconds(1.5);
    ASSERT_FALSE(game->stopGame());
    for (int k : {p.a, p.b}) tap(k);  // a matched pair
    EXPECT_EQ(game->touchIndex(), 0);
    EXPECT_EQ(sounds->count("card_flip"), 2);
}

TEST_F(Game5MemoryTest, SameCardTwiceInATurnIsRefusedWithALogLineAndNothingElse) {
    start(1);
    const Pick p = pick();
    // Calls the handler directly. A tap on the screen could not reach it twice, because the cover
    // moves out of the way after the first.
    game->onClickCarta(p.a);
    game->onClickCarta(p.a);  // a second click that reached the handler before the cover moved
    EXPECT_TRUE(runner->logged("toca una carta diferente... "));
    EXPECT_EQ(sounds->count("card_flip"), 1);
    // Still 1: the refused click neither counts as the second card nor closes the turn, and p.a
    // compared with itself does not make a pair.
    EXPECT_EQ(game->touchIndex(), 1);
    EXPECT_FALSE(game->stopGame());
    // The turn still waits for its second card.
    game->onClickCarta(p.b);
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(game->aciertos(), 1);
}

TEST_F(Game5MemoryTest, WinOverlayOpensOneSecondAfterTheLastPair) {
    start(1);
    SceneObject* win = game->WinLayer;
    ASSERT_NE(win, nullptr);
    const auto all = pairs();
    ASSERT_EQ(all.size(), 4u);
    // Leaves the last pair for the timed part below. Writing i + 1 on the left avoids subtracting
    // from an unsigned size.
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        tap(all[i][0]);
        tap(all[i][1]);
        // Just over the 1.0 s lock. With a shorter wait the next pair's taps would be ignored and
        // the count would fall behind.
        runner->seconds(1.1);
        EXPECT_FALSE(win->activeSelf());
    }
    tap(all.back()[0]);
    tap(all.back()[1]);
    const double t0 = runner->world().time();
    EXPECT_EQ(game->aciertos(), 4);
    until(t0, 1.0 - runner->dt());
    EXPECT_FALSE(win->activeSelf());
    EXPECT_NEAR(playedAt("correct", t0), 0.8, 1e-6);  // the last pair's bounce comes first
    // The overlay opens at the same moment as the lock comes off, 0.2 s after the bounce has
    // started.
    until(t0, 1.0);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FALSE(game->stopGame());
}

TEST_F(Game5MemoryTest, ContinueDealsANewRoundAndExitGoesToTheMenu) {
    // Leaving needs a scene of that name to go to. An empty one is registered when there is none,
    // and an existing one is kept.
    if (!SceneRegistry::has("MainMenu")) SceneRegistry::add("MainMenu", [](World&) {});
    for (const char* choice : {"Continue", "Exit"}) {
        SCOPED_TRACE(choice);
        start(2);
        std::vector<std::string> firstDeal;
        for (int k = 0; k < 20; ++k) firstDeal.push_back(picture(k));
        for (const auto& pr : pairs()) {
            tap(pr[0]);
            tap(pr[1]);
            // Each of the ten pairs needs its 1.0 s lock to run out before the next tap; the last
            // wait also lets the overlay open.
            runner->seconds(1.05);
        }
        ASSERT_TRUE(game->WinLayer->activeSelf());
        EXPECT_EQ(sounds->count("win"), 1);
        runner->seconds(5);  // the overlay's menu comes after its text
        ASSERT_TRUE(runner->click(std::string("Overlays/WinLayer/Menu/") + choice));
        // The choice takes effect in the next frame, so the scene name is read after it.
        runner->frame();
        // Turned into a string because comparing two char pointers would compare addresses and not
        // the text.
        if (std::string(choice) == "Exit") {
            EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
            continue;
        }
        EXPECT_EQ(runner->world().activeSceneName(), "Game5_Memory");
        // Continue loads the scene afresh, so the old pointer belongs to a board that is gone.
        // Everything below has to go through the new component.
        game = runner->component<Game5_Memory>("Game5_Memory");
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->aciertos(), 0);
        EXPECT_FALSE(game->WinLayer->activeSelf());
        ASSERT_EQ(game->cartas().size(), 20u);
        std::vector<std::string> secondDeal;
        for (int k = 0; k < 20; ++k) secondDeal.push_back(picture(k));
        // The new round must be shuffled again: the same 20 pictures in the same places would let
        // the child repeat the last round from memory.
        EXPECT_NE(secondDeal, firstDeal);
    }
}

TEST_F(Game5MemoryTest, HomeButtonLeavesForTheMenuMidGame) {
    if (!SceneRegistry::has("MainMenu")) SceneRegistry::add("MainMenu", [](World&) {});
    start(3);
    // Leaves with one card open, so the exit has to work in the middle of a turn.
    tap(pick().a);
    ASSERT_TRUE(runner->click("Canvas/Home"));
    runner->frame();
    EXPECT_EQ(runner->world().activeSceneName(), "MainMenu");
}

}  // namespace

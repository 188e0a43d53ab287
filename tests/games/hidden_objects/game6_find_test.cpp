// Hidden objects in its scene: the copies and fillers of a round, presses on copies, the clock
// and its flashing, time-outs, hints, the brain meter across rounds, the start button, wrong
// presses, and the board on every screen shape and after a resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"
#include "games/hidden_objects/hog_effects.h"
#include "games/hidden_objects/hog_game_controller.h"
#include "games/hidden_objects/hog_hidden_object.h"
#include "tests/support/game_test.h"

using namespace engine;
using namespace HiddenObjectGame;

namespace {

class Game6FindTest : public ::testing::Test {
  protected:
    void start(int difficulty, uint32_t seed = 3, Vec2 screen = {1280, 720}, int language = 1) {
        ASSERT_TRUE(run.start({"Game6_Find", difficulty, seed, screen, language}));
        game = run.component<HOGGameController>("Game6_Find");
        ASSERT_NE(game, nullptr);
        run.runFor(0.2);  // past the pop-in of the round
    }
    // The first seed from `seed` whose first round hides at least `n` copies.
    void startWithCopies(int difficulty, int n, uint32_t seed = 1) {
        for (;; ++seed) {
            start(difficulty, seed);
            if (game->numberOfHiddenObjects >= n) return;
        }
    }

    HOGHiddenObject* hog(SceneObject* o) const { return o->getComponent<HOGHiddenObject>(); }
    std::vector<SceneObject*> roundObjects() const {
        std::vector<SceneObject*> out;
        for (const auto& c : game->edgeTop->children())
            if (!c->destroyPending()) out.push_back(c.get());
        return out;
    }
    // The copies still to be found, in child order.
    std::vector<SceneObject*> copies() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : roundObjects())
            if (hog(o) && hog(o)->isHidden && !hog(o)->isClicked) out.push_back(o);
        return out;
    }
    std::vector<SceneObject*> fillers() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : roundObjects())
            if (hog(o) && !hog(o)->isHidden) out.push_back(o);
        return out;
    }
    std::vector<SceneObject*> icons() const {
        std::vector<SceneObject*> out;
        for (const auto& c : game->topBar->children())
            if (c->name().rfind("HiddenIcon", 0) == 0 && !c->destroyPending())
                out.push_back(c.get());
        return out;
    }
    Camera& camera() { return *Camera::main(run.world()); }
    Vec2 screenOf(const SceneObject& o) {
        return camera().worldToScreenPoint(o.transform().position()).xy();
    }
    void pressAt(Vec2 p) {
        run.runner().press(p);
        run.runner().release(p);
    }
    void tap(const SceneObject& o) { pressAt(screenOf(o)); }
    void tap(const std::string& path) { tap(*run.find(path)); }
    void startClock() { tap("StartPanel/Button"); }
    // Finds every copy, the topmost first (a later copy is drawn over an earlier one).
    void findAll() {
        std::vector<SceneObject*> c = copies();
        for (auto it = c.rbegin(); it != c.rend(); ++it) {
            tap(**it);
            // A found copy takes presses (and ignores them) until its find clip ends.
            run.runFor(0.5);
        }
    }
    // Runs until the next round is laid out and running, then past its pop-in.
    void nextRound() {
        ASSERT_TRUE(run.runUntil([&] { return game->isPaused; }, 30));
        ASSERT_TRUE(run.runUntil([&] { return !game->isPaused; }, 30));
        run.runFor(0.2);
    }
    float meter() const { return game->progress_brain->fillAmount(); }
    std::string text(const std::string& path) const { return run.component<WorldText>(path)->text; }

    game_test::GameRun run;
    HOGGameController* game = nullptr;
};

// A found copy answers with the find sound a moment later, and with nothing else.
TEST_F(Game6FindTest, AFoundCopySoundsOnce) {
    start(1);
    startClock();
    run.runFor(0.3);
    const std::vector<SceneObject*> c = copies();
    ASSERT_FALSE(c.empty());
    tap(*c.back());  // the topmost
    run.runFor(0.5);
    EXPECT_EQ(run.played("correct") + run.played("complete"), 1);
    EXPECT_EQ(run.played("soft_tap"), 0);
}

TEST_F(Game6FindTest, TimeAndGapByDifficultyAndTheFindWordByLanguage) {
    struct Case {
        int difficulty;
        float time, gap, later;
    };
    const Case cases[] = {{1, 15, 1.3f, 15}, {2, 12, 0.8f, 12}, {3, 10, 0.6f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        start(c.difficulty);
        EXPECT_FLOAT_EQ(game->timeLeft, c.time);
        EXPECT_FLOAT_EQ(game->objectGap, c.gap);
        // The round's own time from the start, behind the start screen too.
        EXPECT_EQ(text("TopBar/Base/TimerText"), HOGGameController::formatSeconds(c.time));
        startClock();
        run.runFor(0.5);
        EXPECT_EQ(text("TopBar/Base/TimerText"), HOGGameController::formatSeconds(c.time - 0.5f));
        // A lost round and a won one both give the later rounds' time.
        run.runFor(c.time);
        ASSERT_TRUE(game->stopGame());
        nextRound();
        EXPECT_NEAR(game->timeLeft, c.later - 0.2f, 0.02f);
        findAll();
        nextRound();
        EXPECT_NEAR(game->timeLeft, c.later - 0.2f, 0.02f);
    }
    const char* words[] = {"FIND", "ENCUENTRA", "ENCONTRE"};
    for (int language : {1, 2, 3}) {
        start(1, 3, {1280, 720}, language);
        EXPECT_EQ(text("TopBar/Base/FindObjectText"), words[language - 1]);
        EXPECT_EQ(text("TopBar/Base/FindObjectText/Shadow"), words[language - 1]);
    }
}

TEST_F(Game6FindTest, FormatsSecondsAsTwoDigitsRoundingHalvesAwayFromZero) {
    const std::pair<float, const char*> cases[] = {{0, "00"},     {0.4f, "00"}, {0.5f, "01"},
                                                   {4.49f, "04"}, {9.5f, "10"}, {14.99f, "15"},
                                                   {123, "123"}};
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(HOGGameController::formatSeconds(seconds), shown) << seconds;
}

// Fillers in a grid from the bottom edge, never of the hidden template, z in -3 ... 2; copies of
// it at random inside the edges, in front at -4, each with a press area and an icon on the bar.
TEST_F(Game6FindTest, CopiesWithinTheRoundedRangeInFrontOfFillersThatNeverShowTheTemplate) {
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        start(seed % 3 + 1, seed);
        const int n = game->numberOfHiddenObjects;
        counts.insert(n);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        const std::string clone = game->hiddenName() + "(Clone)";
        const std::vector<SceneObject*> c = copies();
        ASSERT_EQ(static_cast<int>(c.size()), n);
        const float left = game->edgeLeft->transform().position().x;
        const float right = game->edgeRight->transform().position().x;
        const float bottom = game->edgeBottom->transform().position().y;
        const float top = game->edgeTop->transform().position().y;
        for (SceneObject* o : c) {
            EXPECT_EQ(o->name(), clone);
            const Vec3 p = o->transform().position();
            EXPECT_FLOAT_EQ(p.z, -4);
            EXPECT_TRUE(p.x >= left && p.x <= right && p.y >= bottom && p.y <= top);
            auto* press = o->getComponent<CircleCollider>();
            ASSERT_NE(press, nullptr);
            EXPECT_FLOAT_EQ(press->radius, game->objectClickRadius);
            EXPECT_NEAR(o->transform().localScale.x, game->objectGap, 1e-5);
        }
        const std::vector<SceneObject*> f = fillers();
        const int cols = static_cast<int>(std::floor(game->areaWidth / game->objectGap)) + 1;
        EXPECT_GE(static_cast<int>(f.size()), cols);
        EXPECT_EQ(f.size() % static_cast<size_t>(cols), 0u);  // whole rows
        for (SceneObject* o : f) {
            EXPECT_NE(o->name(), clone);
            EXPECT_EQ(o->getComponent<Collider>(), nullptr);
            const float z = o->transform().position().z;
            EXPECT_TRUE(z >= -3 && z <= 2 && z == std::floor(z)) << z;
            const float turn = o->transform().eulerAngles().z;
            EXPECT_NEAR(turn, std::round(turn), 1e-3);
        }
        const std::vector<SceneObject*> i = icons();
        ASSERT_EQ(static_cast<int>(i.size()), n);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(i[static_cast<size_t>(k)]->name(), "HiddenIcon" + std::to_string(k));
            EXPECT_EQ(i[static_cast<size_t>(k)]->getComponent<Collider>(), nullptr);
        }
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
}

TEST_F(Game6FindTest, RangesRoundHalvesToEvenAndTwoTemplatesLeaveFillersOnlyTheOther) {
    start(2);
    auto relay = [&] {
        for (SceneObject* o : roundObjects()) run.world().destroy(o);
        run.runner().frame();
        game->CreateLevel();
    };
    const std::pair<Vec2, int> ranges[] = {{{2.5f, 2.5f}, 2}, {{3.5f, 3.5f}, 4}, {{1, 1}, 1}};
    for (const auto& [range, n] : ranges) {
        game->hiddenObjectsRange = range;
        relay();
        EXPECT_EQ(game->numberOfHiddenObjects, n);
        EXPECT_EQ(static_cast<int>(copies().size()), n);
    }
    game->objectList.resize(2);
    game->hiddenObjectsRange = {1, 3};
    std::set<int> hidden;
    for (int round = 0; round < 12; ++round) {
        relay();
        hidden.insert(game->hiddenIndex());
        const std::string other = game->objectList[1 - game->hiddenIndex()]->name() + "(Clone)";
        for (SceneObject* o : fillers()) ASSERT_EQ(o->name(), other);
    }
    EXPECT_EQ(hidden, (std::set<int>{0, 1}));
}

TEST_F(Game6FindTest, ACopyPressedTwiceCountsOnceAndFillerOrIconPressesFindNothing) {
    startWithCopies(1, 2);
    startClock();
    const int n = game->numberOfHiddenObjects;
    SceneObject* first = copies().back();
    const std::string firstPath = first->path();
    auto* found = hog(first);
    const Vec2 at = screenOf(*first);
    pressAt(at);
    EXPECT_TRUE(found->isClicked);
    EXPECT_EQ(first->parent(), nullptr);  // off the board: hints and clearing skip it
    found->onMouseDown();
    pressAt(at);  // a double tap: the found copy still takes it, and ignores it
    run.runFor(0.3);
    EXPECT_EQ(game->foundObjects, 1);
    EXPECT_EQ(run.played("correct"), 1);
    EXPECT_EQ(static_cast<int>(icons().size()), n - 1);
    EXPECT_EQ(run.find("TopBar/HiddenIcon" + std::to_string(n - 1)), nullptr);  // rightmost first
    run.runFor(0.5);
    EXPECT_EQ(run.find(firstPath), nullptr);  // gone after its find clip

    // A filler by itself, or an icon, finds nothing.
    for (SceneObject* f : fillers()) hog(f)->onMouseDown();
    const float before = game->timeLeft;
    tap(*icons().front());
    EXPECT_EQ(game->foundObjects, 1);
    EXPECT_NEAR(game->timeLeft, before - 2 * run.dt(), 1e-4);  // no time lost on the bar
    EXPECT_EQ(run.played("wrong"), 0);
}

// Two finds a moment apart each take their own icon, and a time-out while a find's icon is on
// its way out ends the round once (no win after the loss).
TEST_F(Game6FindTest, QuickFindsTakeTheirOwnIconsAndAFindAtTheTimeOutIsNotAWin) {
    startWithCopies(1, 3);
    startClock();
    const std::vector<SceneObject*> c = copies();
    hog(c[2])->onMouseDown();
    hog(c[1])->onMouseDown();
    run.runFor(0.3);
    EXPECT_EQ(game->foundObjects, 2);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons()[0]->name(), "HiddenIcon0");

    startWithCopies(1, 2);
    startClock();
    ASSERT_TRUE(run.runUntil([&] { return game->timeLeft <= 0.05f; }, 20));
    hog(copies().back())->onMouseDown();
    run.runFor(0.5);
    EXPECT_TRUE(game->stopGame());
    EXPECT_FALSE(run.runner().logged("Win"));
    EXPECT_EQ(run.played("complete"), 0);
    EXPECT_TRUE(icons().empty());
    nextRound();
    EXPECT_EQ(game->foundObjects, 0);
    EXPECT_FALSE(game->stopGame());
}

TEST_F(Game6FindTest, ClockFlashesOnlyInTheLastFiveSecondsAndATimeOutShowsZeroAndClears) {
    startWithCopies(1, 2);
    startClock();
    auto* flash = run.component<HOGAnimateColors>("TopBar/Base/TimerClock");
    auto* clockSprite = run.component<SpriteRenderer>("TopBar/Base/TimerClock");
    ASSERT_TRUE(run.runUntil([&] { return game->timeLeft <= 5.3f; }, 20));
    EXPECT_TRUE(flash->isPaused);
    EXPECT_EQ(clockSprite->color(), flash->colorList[0]);
    ASSERT_TRUE(run.runUntil([&] { return game->timeLeft <= 4.9f; }, 1));
    EXPECT_FALSE(flash->isPaused);
    run.runFor(0.5);
    EXPECT_NE(clockSprite->color(), flash->colorList[0]);

    hog(copies().back())->onMouseDown();  // one found, the rest are left when time runs out
    const int n = game->numberOfHiddenObjects;
    ASSERT_TRUE(run.runUntil([&] { return game->stopGame(); }, 10));
    EXPECT_TRUE(run.runner().logged(" Timeout "));
    EXPECT_TRUE(run.runner().logged("-> gameOver"));
    EXPECT_EQ(game->timeLeft, 0);
    EXPECT_TRUE(game->isPaused);
    EXPECT_EQ(text("TopBar/Base/TimerText"), "00");
    EXPECT_EQ(text("TopBar/Base/TimerText/Shadow"), "00");
    EXPECT_TRUE(flash->isPaused);
    EXPECT_EQ(clockSprite->color(), flash->colorList[0]);
    EXPECT_EQ(run.played("time_up"), 1);
    EXPECT_EQ(game->foundObjects, n);  // the remaining icons count as found ...
    run.runner().frame();
    EXPECT_TRUE(icons().empty());  // ... and are gone
    EXPECT_EQ(meter(), 0);         // 0 - 0.15, kept at 0

    // Everything flies off: a body each, up first, then gone 3 s later.
    const std::vector<SceneObject*> flying = roundObjects();
    ASSERT_FALSE(flying.empty());
    for (SceneObject* o : flying) {
        auto* body = o->getComponent<PhysicsBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->velocity().y, 3 - 0.2f);
    }
    // A late press on a flying copy counts nothing.
    if (!copies().empty()) hog(copies().front())->onMouseDown();
    run.runFor(3.05);
    EXPECT_TRUE(roundObjects().empty());
    EXPECT_EQ(game->foundObjects, n);
    nextRound();
    EXPECT_FALSE(roundObjects().empty());
}

TEST_F(Game6FindTest, HintsComeEveryHintTimeOfRunningClockAndAFindRestartsTheWait) {
    startWithCopies(1, 2);
    run.runFor(8);  // the clock waits for the start button: no hints
    EXPECT_EQ(run.played("hint"), 0);
    startClock();
    const double t0 = run.now();
    run.runFor(5.5);
    EXPECT_NEAR(run.playedAt("hint", t0), 5.0, 0.05);
    SceneObject* hinted = nullptr;
    for (SceneObject* o : copies())
        if (o->getComponent<AnimationPlayer>()->currentClip() == "ObjectHint") hinted = o;
    ASSERT_NE(hinted, nullptr);
    EXPECT_EQ(hinted, copies().front());  // the first copy still on the board

    hog(copies().front())->onMouseDown();
    const double found = run.now() + 0.1;  // counted once its icon has left
    run.runFor(0.2);
    run.runFor(4.5);
    EXPECT_EQ(run.played("hint"), 1);
    run.runFor(0.6);
    EXPECT_EQ(run.played("hint"), 2);
    EXPECT_NEAR(run.playedAt("hint", found), 5.0, 0.05);
}

TEST_F(Game6FindTest, EasyWonWonLostWonWonLeavesPointEightyFiveThenOneMoreWinOpensTheOverlay) {
    start(1, 5);
    startClock();
    const float expected[] = {0.25f, 0.5f, 0.35f, 0.6f, 0.85f};
    const bool win[] = {true, true, false, true, true};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        if (win[r]) {
            findAll();
            EXPECT_EQ(game->foundObjects, game->numberOfHiddenObjects);
        } else {
            run.runFor(game->timeLeft + 0.1);
        }
        EXPECT_NEAR(meter(), expected[r], 1e-5);
        nextRound();
    }
    EXPECT_FALSE(run.find("Overlays/WinLayer")->activeSelf());
    EXPECT_EQ(run.played("complete"), 4);
    for (SceneObject* o : copies()) hog(o)->onMouseDown();
    ASSERT_TRUE(run.runUntil([&] { return game->stopGame(); }, 1));
    const double won = run.now() - run.dt();
    EXPECT_FLOAT_EQ(meter(), 1);
    EXPECT_TRUE(game->stopGame());
    EXPECT_TRUE(run.activeAt("Overlays/WinLayer", won + 3.0 - run.dt()) == false);
    EXPECT_TRUE(run.activeAt("Overlays/WinLayer", won + 3.0 + run.dt()));
    run.runFor(5);
    EXPECT_TRUE(roundObjects().empty());  // no next round after the last
}

TEST_F(Game6FindTest, NormalAndHardNeedFiveWins) {
    for (int difficulty : {2, 3}) {
        SCOPED_TRACE(difficulty);
        start(difficulty, 8);
        startClock();
        for (int r = 0; r < 4; ++r) {
            findAll();
            nextRound();
        }
        EXPECT_NEAR(meter(), 0.8f, 1e-5);
        findAll();
        EXPECT_TRUE(game->stopGame());
        EXPECT_TRUE(run.activeAt("Overlays/WinLayer", run.now() + 3.1));
    }
}

TEST_F(Game6FindTest, StartButtonStartsTheClockAndAMissCostsTimeOnlyWhileItRuns) {
    start(1);
    EXPECT_TRUE(game->isPaused);
    run.runFor(2);
    EXPECT_FLOAT_EQ(game->timeLeft, 15);
    // A miss before the start, on the veil, starts the game instead.
    pressAt({100, 150});
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(run.find("StartPanel")->activeSelf());
    EXPECT_EQ(run.played("tap"), 1);
    EXPECT_EQ(run.played("wrong"), 0);

    // A press that hits no copy costs timeLoss and shakes the board.
    run.runFor(1);
    auto* shake = run.component<HOGShakeTarget>("Game6_Find");
    Vec2 miss{0, 0};
    for (float x = 80; x < 1200 && miss.x == 0; x += 37)
        if (!PhysicsSystem::of(run.world())
                 .colliderAtScreen({x, 60})
                 ->object()
                 .getComponent<HOGHiddenObject>())
            miss = {x, 60};
    ASSERT_NE(miss.x, 0);
    const float before = game->timeLeft;
    pressAt(miss);  // the message goes a frame after the press
    EXPECT_NEAR(game->timeLeft, before - game->timeLoss - 2 * run.dt(), 1e-4);
    EXPECT_EQ(run.played("wrong"), 1);
    EXPECT_TRUE(shake->isShaking);
    run.runFor(0.5);
    EXPECT_EQ(game->edgeTop->transform().position(), shake->origin());

    // Between rounds the clock is frozen: a miss neither costs time nor ends the won round.
    findAll();
    ASSERT_TRUE(game->isPaused);
    game->timeLeft = 0.5f;
    game->Error();
    EXPECT_FLOAT_EQ(game->timeLeft, 0.5f);
    run.runFor(4.5);
    EXPECT_FALSE(run.runner().logged("-> gameOver"));
    EXPECT_NEAR(meter(), 0.25f, 1e-5);
}

// Every screen shape of the table: the board, the bar and every copy's press area on screen,
// clear of the home button and the brain meter, big enough for a finger even on hard.
TEST_F(Game6FindTest, BoardFitsEveryScreenShapeAndFollowsAResize) {
    const Vec2 screens[] = {{1024, 768}, {1440, 960}, {1280, 800}, {1280, 720},
                            {1440, 720}, {1560, 720}, {1600, 720}, {2400, 1080}};
    auto check = [&](Vec2 screen, bool fingerSized) {
        const float unitsPerPixel = 720 / screen.y;
        const auto home = run.find("Canvas/Home")->rect()->worldCorners();
        const auto brain = run.find("Canvas/BrainMeter")->rect()->worldCorners();
        auto onScreen = [&](SceneObject* o, float halfUnits) {
            const Vec2 c = screenOf(*o);
            const float half = halfUnits * camera().pixelsPerUnit();
            EXPECT_TRUE(c.x - half >= -1 && c.x + half <= screen.x + 1 && c.y - half >= -2 &&
                        c.y + half <= screen.y + 1)
                << o->path() << " at " << c.x << "," << c.y;
        };
        const float half = 1.1f * game->objectGap / 2;
        for (SceneObject* o : fillers()) onScreen(o, half * 0.8f);
        for (SceneObject* o : copies()) {
            onScreen(o, half * 0.8f);
            const float across = 2 * game->objectClickRadius * game->objectGap *
                                 camera().pixelsPerUnit() * unitsPerPixel;
            if (fingerSized) {
                EXPECT_GE(across, 64.0f);
            }
        }
        // The bar on screen, beside the home button and the brain meter.
        SceneObject* bar = run.find("TopBar/Base");
        const float barLeft = screenOf(*bar).x - 5 * camera().pixelsPerUnit();
        const float barRight = screenOf(*bar).x + 5 * camera().pixelsPerUnit();
        EXPECT_GE(barLeft, home[2].x);
        EXPECT_LE(barRight, brain[0].x);
        EXPECT_LE(screenOf(*bar).y + 0.58f * camera().pixelsPerUnit(), screen.y + 1);
        if (fingerSized) {
            EXPECT_GE(2.6f * camera().pixelsPerUnit() * unitsPerPixel, 64.0f);
        }
    };
    for (const Vec2 screen : screens) {
        for (int difficulty : {1, 3}) {
            SCOPED_TRACE(testing::Message()
                         << screen.x << "x" << screen.y << " difficulty " << difficulty);
            start(difficulty, 4, screen);
            check(screen, true);
        }
    }
    struct Resize {
        Vec2 from, to;
    };
    for (const Resize r : {Resize{{2400, 1080}, {1024, 768}}, Resize{{1024, 768}, {1600, 720}},
                           Resize{{1280, 720}, {1024, 768}}}) {
        SCOPED_TRACE(testing::Message()
                     << r.from.x << "x" << r.from.y << " -> " << r.to.x << "x" << r.to.y);
        for (uint32_t seed = 4;; ++seed) {
            start(3, seed, r.from);
            if (game->numberOfHiddenObjects >= 2) break;
        }
        startClock();
        const int n = game->numberOfHiddenObjects;
        tap(*copies().back());
        run.runFor(0.5);
        ASSERT_EQ(game->foundObjects, 1);
        const std::string picture = game->hiddenName();
        const size_t iconsLeft = icons().size();
        const float meterBefore = meter();
        const float timeBefore = game->timeLeft;

        run.runner().resize(r.to);
        run.runner().frame();
        run.runFor(0.2);  // past the pop-in
        // The round in play is laid again for the new shape, at full size, filling it ...
        check(r.to, true);
        EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
        float lowest = r.to.y;
        for (SceneObject* o : fillers()) lowest = std::min(lowest, screenOf(*o).y);
        EXPECT_LT(lowest, 0.12f * r.to.y) << "no empty band under the board";
        // ... keeping what was found, the picture, the icons, the meter and the clock.
        EXPECT_EQ(game->hiddenName(), picture);
        EXPECT_EQ(static_cast<int>(copies().size()), n - 1);
        EXPECT_EQ(game->foundObjects, 1);
        EXPECT_EQ(icons().size(), iconsLeft);
        EXPECT_FLOAT_EQ(meter(), meterBefore);
        EXPECT_NEAR(game->timeLeft, timeBefore - 0.2f - 2 * run.dt(), 0.05f);
        // It plays on: every copy is found where it is drawn.
        findAll();
        EXPECT_EQ(game->foundObjects, n);
        // A round already won falls away as it is on a further resize, and the next round is
        // laid for the shape the screen has then.
        run.runner().resize(r.from);
        run.runner().frame();
        EXPECT_TRUE(copies().empty());
        for (SceneObject* o : roundObjects())
            EXPECT_NE(o->getComponent<PhysicsBody>(), nullptr) << "falling, not laid again";
        EXPECT_EQ(game->foundObjects, n);
        nextRound();
        check(r.from, true);
        EXPECT_FLOAT_EQ(camera().orthographicSize, 5);
    }
}

}  // namespace

namespace {

TEST_F(Game6FindTest, MissingEdgesOrSoundSourceAreWarnedAndSkipped) {
    start(1);
    const size_t before = roundObjects().size();
    SceneObject* top = game->edgeTop;
    game->edgeTop = nullptr;
    game->CreateLevel();
    EXPECT_TRUE(
        run.runner().logged("You must assign the Top/Bottom/Left/Right edges in the inspector"));
    game->edgeTop = top;
    EXPECT_EQ(roundObjects().size(), before);  // nothing laid

    run.world().destroy(run.component<AudioSource>("Game6_Find"));
    run.runner().frame();
    game->ShowHint();
    EXPECT_TRUE(run.runner().logged(
        "You must add an AudioSource component to this object in order to play sounds"));
    EXPECT_EQ(run.played("hint"), 0);
    EXPECT_EQ(copies().front()->getComponent<AnimationPlayer>()->currentClip(), "ObjectHint");
}

}  // namespace

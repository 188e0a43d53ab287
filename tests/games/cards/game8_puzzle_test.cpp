// The jigsaw in its scene: boards, radii and tray cells by difficulty and screen, the opening
// timeline, one-finger drags with the snapping square, the help, the win and the stored picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/texture_library.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game8_puzzle.h"
#include "games/cards/game8_puzzle_layout.h"
#include "games/cards/jigsaw_cut.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

class Game8PuzzleTest : public ::testing::Test {
  protected:
    void start(int dificultad, Vec2 screen = {1280, 720}, uint32_t seed = 5,
               double dt = 1.0 / 60.0) {
        game_test::Start s{"Game8_Puzzle", dificultad, seed, screen};
        s.dt = dt;
        ASSERT_TRUE(run.start(s));
        game = run.component<Game8_Puzzle>("Game8_Puzzle");
        ASSERT_NE(game, nullptr);
        t0 = run.now();  // the scene's start ran in the first frame
    }
    // Loads the scene again in the same run (same settings store), as continue does.
    void reload() {
        ASSERT_TRUE(run.runner().load("Game8_Puzzle"));
        run.runner().frame();
        game = run.component<Game8_Puzzle>("Game8_Puzzle");
        ASSERT_NE(game, nullptr);
        t0 = run.now();
    }
    void toPlay() {
        run.runUntil(t0 + 5.5 + run.dt());
        ASSERT_FALSE(game->stopGame());
    }
    const Texture* poolPicture(int i) const {
        return TextureLibrary::global().scenePicture(game->puzzleNames.at(static_cast<size_t>(i)));
    }
    SceneObject* piece(int i) const { return game->cartes().at(static_cast<size_t>(i)); }
    int number(int i) const { return std::stoi(piece(i)->name()); }
    Vec2 centre(const SceneObject* o) const {
        const Vec3 p = o->transform().position();
        return {p.x, p.y};
    }
    // Screen pixels per puzzle unit.
    float scale() const { return run.find("Canvas/Puzzle")->transform().lossyScale().x; }
    // Picks piece i up at its centre, moves it to `to` and lifts the finger there.
    void drag(int i, Vec2 to, int finger = 1) {
        run.runner().touchBegin(centre(piece(i)), finger);
        run.runner().touchMove(to, finger);
        run.runner().touchEnd(to, finger);
    }
    void placeAll(int except = -1) {
        for (int i = 0; i < game->pieces(); ++i)
            if (i != except) drag(i, centre(game->place(number(i))));
    }

    game_test::GameRun run;
    Game8_Puzzle* game = nullptr;
    double t0 = 0;
};

TEST_F(Game8PuzzleTest, BoardPiecesRadiusAndTrayCellsByDifficultyAndScreenShape) {
    struct Case {
        int dificultad;
        Vec2 screen;  // aspects 2.22, 1.78, 1.6, 1.5, 1.33
        const char* board;
        int pieces;
        float radio, w, h, step;
    };
    const Case cases[] = {
        {1, {2400, 1080}, "boardFacil", 9, 124, 160, 170, 0.3f},
        {1, {1280, 720}, "boardFacil", 9, 124, 160, 180, 0.3f},
        {1, {1600, 1000}, "boardFacil", 9, 124, 160, 190, 0.3f},
        {1, {1500, 1000}, "boardFacil", 9, 124, 160, 200, 0.3f},
        {1, {1024, 768}, "boardFacil", 9, 124, 160, 210, 0.3f},
        {2, {2400, 1080}, "boardMedio", 16, 100, 120, 120, 0.2f},
        {2, {1280, 720}, "boardMedio", 16, 100, 120, 140, 0.2f},
        {2, {1024, 768}, "boardMedio", 16, 100, 120, 170, 0.2f},
        {3, {2400, 1080}, "boardDificil", 25, 100, 100, 100, 0.1f},
        {3, {1600, 1000}, "boardDificil", 25, 100, 100, 120, 0.1f},
        {3, {1500, 1000}, "boardDificil", 25, 100, 95, 130, 0.1f},
        {3, {1024, 768}, "boardDificil", 25, 100, 95, 140, 0.1f},
        {0, {1280, 720}, "boardDificil", 25, 100, 100, 110, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "DIFICULTAD " << c.dificultad << " " << c.screen.x << "x" << c.screen.y);
        start(c.dificultad, c.screen);
        EXPECT_EQ(game->currentBoard()->name(), c.board);
        for (const char* b : {"boardFacil", "boardMedio", "boardDificil"})
            EXPECT_EQ(run.find(std::string("Canvas/Puzzle/") + b)->activeSelf(),
                      b == std::string(c.board));
        EXPECT_EQ(game->pieces(), c.pieces);
        EXPECT_FLOAT_EQ(game->radio(), c.radio);
        EXPECT_FLOAT_EQ(game->spriteSize().x, c.w);
        EXPECT_FLOAT_EQ(game->spriteSize().y, c.h);
        EXPECT_EQ(game->currentBoard()->getComponent<RawImageWidget>()->texture, poolPicture(0));
        // One loose piece per place, named after it, in the tray at 400/512 of the place.
        ASSERT_EQ(static_cast<int>(game->cartes().size()), c.pieces);
        std::set<int> names;
        for (int i = 0; i < c.pieces; ++i) {
            names.insert(number(i));
            EXPECT_EQ(piece(i)->parent(), game->splitZone);
            EXPECT_FLOAT_EQ(piece(i)->transform().localScale.x, 400.0f / 512.0f);
            EXPECT_FALSE(piece(i)->activeSelf());
            // The place's jigsaw cut of the picture, on the piece and its shadow.
            const Texture* cut = game->place(number(i))
                                     ->find("forma/fondo")
                                     ->getComponent<RawImageWidget>()
                                     ->texture;
            EXPECT_EQ(cut, game->cutPiece(poolPicture(0), number(i)));
            EXPECT_EQ(piece(i)->find("forma/fondo")->getComponent<RawImageWidget>()->texture, cut);
            EXPECT_EQ(piece(i)->find("sombra")->getComponent<RawImageWidget>()->texture, cut);
        }
        EXPECT_EQ(static_cast<int>(names.size()), c.pieces);
        EXPECT_EQ(*names.begin(), 1);
        EXPECT_EQ(*names.rbegin(), c.pieces);
        // The help's wait for each piece: the button shows after 2 s + pieces × step.
        EXPECT_FALSE(game->btnHelp->activeSelf());
        run.runUntil(t0 + 2 + c.pieces * c.step - 2 * run.dt());
        EXPECT_FALSE(game->btnHelp->activeSelf());
        run.runUntil(t0 + 2 + c.pieces * c.step + 2 * run.dt());
        EXPECT_TRUE(game->btnHelp->activeSelf());
    }
}

TEST_F(Game8PuzzleTest, OpeningTakesThePictureApartAndDealsThePiecesThenUnlocksAtFiveAndAHalf) {
    start(1);
    const SceneObject* first = game->place(1);
    EXPECT_TRUE(first->find("forma")->activeSelf());
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 2.0 - run.dt());
    EXPECT_TRUE(first->find("forma")->activeSelf());
    EXPECT_FALSE(piece(0)->activeSelf());
    EXPECT_EQ(run.played("land"), 0);
    run.runUntil(t0 + 2.0);
    EXPECT_FALSE(first->find("forma")->activeSelf());
    EXPECT_FALSE(first->find("sombra")->activeSelf());
    EXPECT_TRUE(game->place(2)->find("forma")->activeSelf());
    EXPECT_TRUE(piece(0)->activeSelf());
    EXPECT_FALSE(piece(1)->activeSelf());
    EXPECT_EQ(run.played("land"), 1);
    run.runUntil(t0 + 2.3 + run.dt());
    EXPECT_FALSE(game->place(2)->find("forma")->activeSelf());
    EXPECT_TRUE(piece(1)->activeSelf());
    // Touches before play starts do nothing, even on a piece.
    run.runUntil(t0 + 5.0);
    drag(0, centre(game->place(number(0))));
    EXPECT_EQ(game->aciertos(), 0);
    EXPECT_EQ(game->dragged(), -1);
    EXPECT_EQ(run.played("lift"), 0);
    run.runUntil(t0 + 5.5 - run.dt());
    EXPECT_TRUE(game->stopGame());
    run.runUntil(t0 + 5.5);
    EXPECT_FALSE(game->stopGame());
    EXPECT_EQ(run.played("land"), 9);
    // Every piece's home is where the tray put it, in distinct cells.
    std::set<std::pair<float, float>> homes;
    for (int i = 0; i < 9; ++i) {
        const Vec2 a = piece(i)->rect()->anchoredPosition();
        EXPECT_EQ(game->homes()[static_cast<size_t>(i)].x, a.x);
        EXPECT_EQ(game->homes()[static_cast<size_t>(i)].y, a.y);
        homes.insert({a.x, a.y});
    }
    EXPECT_EQ(homes.size(), 9u);
}

// The first frame shows the whole picture; the pieces are cut behind it one a frame and show
// when the last is, and a slow frame rate still has them all cut when the opening needs them.
TEST_F(Game8PuzzleTest, TheWholePictureShowsWhileThePiecesAreCutBehindIt) {
    auto widget = [&](int n, const char* part) {
        return game->place(n)->find(part)->getComponent<RawImageWidget>();
    };
    // Every place shows its own cut, made from the round's picture.
    auto expectCut = [&](int g) {
        const Texture* picture = poolPicture(0);
        for (int n = 1; n <= g * g; ++n) {
            SCOPED_TRACE(n);
            const Texture* shown = widget(n, "forma/fondo")->texture;
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(widget(n, "forma/fondo")->enabled());
            EXPECT_TRUE(widget(n, "sombra")->enabled());
            const Image cut = jigsaw::cutPiece(picture->image, g, n);
            ASSERT_EQ(shown->image.byteSize(), cut.byteSize());
            EXPECT_TRUE(std::equal(cut.data(), cut.data() + cut.byteSize(), shown->image.data()));
        }
    };
    for (const int d : {1, 3}) {
        SCOPED_TRACE(d);
        const int g = d == 1 ? 3 : 5;
        start(d);
        const SceneObject* cover = game->currentBoard()->find("Whole");
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->activeSelf());
        EXPECT_EQ(cover->getComponent<RawImageWidget>()->texture, poolPicture(0));
        for (int n = 1; n <= g * g; ++n) {
            EXPECT_FALSE(widget(n, "forma/fondo")->enabled());
            EXPECT_FALSE(widget(n, "sombra")->enabled());
        }
        // One piece a frame from the second frame on: the picture goes with the last.
        run.runner().frames(g * g - 1);
        EXPECT_TRUE(cover->activeSelf());
        run.runner().frame();
        EXPECT_FALSE(cover->activeSelf());
        expectCut(g);
    }
    // Two frames a second: the opening at two seconds finds every piece cut.
    start(3, {1280, 720}, 5, 0.5);
    run.runUntil(t0 + 2.0);
    EXPECT_TRUE(piece(0)->activeSelf());
    EXPECT_FALSE(game->currentBoard()->find("Whole")->activeSelf());
    EXPECT_FALSE(piece(0)->find("forma/fondo")->getComponent<RawImageWidget>()->texture->image.empty());
    expectCut(5);
}

TEST_F(Game8PuzzleTest, SnappingSquareIncludesLeftAndBottomEdgesOnly) {
    const Vec2 c{300, 200};
    struct Case {
        Vec2 p;
        bool snaps;
    };
    const Case cases[] = {
        {{238, 200}, true},       {{300, 138}, true},
        {{238, 138}, true},                             // left, bottom, corner
        {{362, 200}, false},      {{300, 262}, false},  // right, top
        {{361.9f, 261.9f}, true}, {{237.9f, 200}, false},
        {{300, 137.9f}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Game8_Puzzle::snaps(k.p, c, 124), k.snaps) << k.p.x << "," << k.p.y;
    EXPECT_TRUE(Game8_Puzzle::snaps({250, 250}, {300, 300}, 100));
    EXPECT_FALSE(Game8_Puzzle::snaps({350, 300}, {300, 300}, 100));
}

TEST_F(Game8PuzzleTest, ADropInsideTheSquareSnapsAndAnyOtherGoesHome) {
    for (const int dificultad : {1, 3}) {
        SCOPED_TRACE(dificultad);
        start(dificultad);
        toPlay();
        const float half = game->radio() / 2 * scale();
        // Just inside the left edge: in.
        const Vec2 c0 = centre(game->place(number(0)));
        drag(0, {c0.x - half + 0.5f, c0.y});
        EXPECT_EQ(game->aciertos(), 1);
        EXPECT_FALSE(piece(0)->activeSelf());
        EXPECT_TRUE(game->place(number(0))->find("forma")->activeSelf());
        EXPECT_TRUE(game->place(number(0))->find("sombra")->activeSelf());
        EXPECT_EQ(run.played("lift"), 1);
        // Just past the right edge: home again, with the quiet miss sound.
        const Vec3 home = game->homes()[1];
        const Vec2 c1 = centre(game->place(number(1)));
        drag(1, {c1.x + half + 0.5f, c1.y});
        EXPECT_EQ(game->aciertos(), 1);
        EXPECT_TRUE(piece(1)->activeSelf());
        EXPECT_EQ(piece(1)->rect()->anchoredPosition().x, home.x);
        EXPECT_EQ(piece(1)->rect()->anchoredPosition().y, home.y);
        float volume = 0;
        EXPECT_GE(run.playedAt("wrong", 0, &volume), 0);
        EXPECT_FLOAT_EQ(volume, 0.1f);
        // Onto another piece's place: a miss too.
        drag(2, centre(game->place(number(3))));
        EXPECT_EQ(game->aciertos(), 1);
        EXPECT_TRUE(piece(2)->activeSelf());
        EXPECT_EQ(game->dragged(), -1);
        EXPECT_EQ(game->finger(), -1);
    }
}

TEST_F(Game8PuzzleTest, ThePieceFollowsItsFingerAndOverlappingPiecesGiveTheHigherIndex) {
    start(2);
    toPlay();
    // Piece 3 moved onto piece 9's home: the touch takes 9, then 3 once 9 is away.
    piece(3)->rect()->setAnchoredPosition(piece(9)->rect()->anchoredPosition());
    run.runner().frame();
    const Vec2 at = centre(piece(9));
    run.runner().touchBegin(at, 4);
    EXPECT_EQ(game->dragged(), 9);
    EXPECT_EQ(game->finger(), 4);
    // It answers the finger at once: the picture lifts over its shadow while held.
    EXPECT_GT(piece(9)->find("forma")->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(piece(3)->find("forma")->transform().localScale.x, 1.0f);
    run.runner().touchMove({at.x - 200, at.y + 30}, 4);
    EXPECT_NEAR(centre(piece(9)).x, at.x - 200, 1e-3);
    EXPECT_NEAR(centre(piece(9)).y, at.y + 30, 1e-3);
    run.runner().touchEnd({at.x - 200, at.y + 30}, 4);
    EXPECT_EQ(game->dragged(), -1);
    EXPECT_FLOAT_EQ(piece(9)->find("forma")->transform().localScale.x, 1.0f);
    run.runner().touchBegin(at, 5);
    EXPECT_EQ(game->dragged(), 9);  // went home, still on top of 3
    run.runner().touchEnd(at, 5);
    piece(9)->setActive(false);
    run.runner().touchBegin(at, 6);
    EXPECT_EQ(game->dragged(), 3);
    run.runner().touchEnd(at, 6);
    // A touch on no piece picks nothing.
    run.runner().touchBegin({2, 2}, 7);
    EXPECT_EQ(game->dragged(), -1);
}

TEST_F(Game8PuzzleTest, ASecondFingerCannotTakeMoveOrDropTheHeldPiece) {
    start(1);
    toPlay();
    const Vec2 start0 = centre(piece(0));
    run.runner().touchBegin(start0, 1);
    ASSERT_EQ(game->dragged(), 0);
    run.runner().touchBegin(centre(piece(1)), 2);  // another piece, another finger
    EXPECT_EQ(game->dragged(), 0);
    EXPECT_EQ(game->finger(), 1);
    const Vec2 target = centre(game->place(number(0)));
    run.runner().touchMove(target, 2);
    EXPECT_NEAR(centre(piece(0)).x, start0.x, 1e-3);
    run.runner().touchEnd(target, 2);
    EXPECT_EQ(game->dragged(), 0);
    EXPECT_EQ(game->aciertos(), 0);
    // The holding finger still drops it.
    run.runner().touchMove(target, 1);
    run.runner().touchEnd(target, 1);
    EXPECT_EQ(game->aciertos(), 1);
    EXPECT_EQ(run.played("lift"), 1);
}

TEST_F(Game8PuzzleTest, HelpBrightensTheGuideOnceForItsTime) {
    struct Case {
        int dificultad;
        double seconds;
        bool outline;
    };
    for (const Case c : {Case{1, 10, false}, Case{2, 12, true}, Case{3, 15, true}}) {
        SCOPED_TRACE(c.dificultad);
        start(c.dificultad);
        run.runUntil(t0 + 5.3);
        ASSERT_TRUE(game->btnHelp->activeSelf());
        ASSERT_TRUE(run.tap("Canvas/BtnHelp"));
        const double pressed = run.now() - run.dt();  // the click came on the release frame
        EXPECT_FALSE(game->btnHelp->activeSelf());
        auto* guide = game->currentBoard()->getComponent<RawImageWidget>();
        auto* outline = game->currentBoard()->find("Forma")->getComponent<RawImageWidget>();
        EXPECT_EQ(guide->color(), c.dificultad == 1 ? game->helpTintEasy : game->helpTint);
        EXPECT_EQ(outline->enabled(), c.outline);
        run.runUntil(pressed + c.seconds - 2 * run.dt());
        EXPECT_EQ(outline->enabled(), c.outline);
        run.runUntil(pressed + c.seconds + run.dt());
        EXPECT_EQ(guide->color(), c.dificultad == 1 ? game->restTintEasy : game->restTint);
        EXPECT_FALSE(outline->enabled());
        EXPECT_FALSE(game->btnHelp->activeSelf());  // once per puzzle
    }
}

TEST_F(Game8PuzzleTest, TheLastPieceCompletesPulsesTheBoardAndOpensTheWinFourSecondsLater) {
    start(1);
    toPlay();
    placeAll(4);
    EXPECT_EQ(game->aciertos(), 8);
    EXPECT_FALSE(game->stopGame());
    drag(4, centre(game->place(number(4))));
    const double done = run.now();
    EXPECT_EQ(game->aciertos(), 9);
    EXPECT_TRUE(game->stopGame());
    EXPECT_EQ(run.played("complete"), 1);
    EXPECT_EQ(game->currentBoard()->getComponent<RawImageWidget>()->color(), Color::white());
    EXPECT_EQ(run.world().settings().getInt("GAME8_PUZZLES", -1), 1);
    EXPECT_EQ(game->puzzle(), 1);
    // The pulse walks the places, 0.2 s each.
    EXPECT_FLOAT_EQ(game->place(1)->find("forma")->transform().localScale.x, 1.05f);
    run.runUntil(done + 0.2 + run.dt());
    EXPECT_FLOAT_EQ(game->place(1)->find("forma")->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(game->place(2)->find("sombra")->transform().localScale.x, 1.05f);
    run.runUntil(done + 4.0 - run.dt());
    EXPECT_FALSE(game->WinLayer->activeSelf());
    run.runUntil(done + 4.0);
    EXPECT_TRUE(game->WinLayer->activeSelf());
    for (int n = 1; n <= 9; ++n)
        EXPECT_FLOAT_EQ(game->place(n)->find("forma")->transform().localScale.x, 1.0f);
}

TEST_F(Game8PuzzleTest, TheStoredPictureWrapsIntoThePoolAndIsSharedByEveryDifficulty) {
    start(1);
    const int pool = static_cast<int>(game->puzzleNames.size());
    ASSERT_EQ(pool, 8);
    struct Case {
        int stored, shown;
    };
    for (const Case c : {Case{3, 3}, Case{8 + 5, 5}, Case{-1, 7}, Case{8 * 1000 + 2, 2}}) {
        SCOPED_TRACE(c.stored);
        run.world().settings().setInt("GAME8_PUZZLES", c.stored);
        reload();
        EXPECT_EQ(game->puzzle(), c.shown);
        EXPECT_EQ(game->currentBoard()->getComponent<RawImageWidget>()->texture,
                  poolPicture(c.shown));
    }
    // Completing the last picture of the pool goes back to the first.
    run.world().settings().setInt("GAME8_PUZZLES", 7);
    reload();
    toPlay();
    placeAll();
    EXPECT_EQ(run.world().settings().getInt("GAME8_PUZZLES", -1), 0);
    // A picture finished on easy is the next one on hard too (one key, same store).
    SceneRunner::Options o;
    o.difficulty = 3;
    o.dataDir = run.runner().dataDir();
    SceneRunner hard(o);
    ASSERT_TRUE(hard.load("Game8_Puzzle"));
    hard.frame();
    EXPECT_EQ(hard.component<Game8_Puzzle>("Game8_Puzzle")->puzzle(), 0);
    EXPECT_EQ(hard.component<Game8_Puzzle>("Game8_Puzzle")->pieces(), 25);
}

// The puzzle stays on screen beside or below the home button, the help button clear of it, at
// every shape and after a resize mid-drag; pieces stay big enough for a finger.
// A round makes the one picture it shows; the pool's others wait until a round asks for them,
// and the picture is the same as when the whole pool is composed together.
TEST_F(Game8PuzzleTest, ARoundComposesOnlyThePictureItShows) {
    start(1);
    TextureLibrary& lib = TextureLibrary::global();
    const std::vector<std::string> names = game->puzzleNames;
    ASSERT_EQ(names, lib.scenePictureNames());
    auto loaded = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < names.size(); ++i)
            if (lib.isLoaded(names[i])) out.push_back(static_cast<int>(i));
        return out;
    };
    EXPECT_EQ(loaded(), std::vector<int>{0});
    run.world().settings().setInt("GAME8_PUZZLES", 5);
    reload();
    EXPECT_EQ(loaded(), (std::vector<int>{0, 5}));

    const Texture* shown = game->currentBoard()->getComponent<RawImageWidget>()->texture;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, names[5]);
    TextureLibrary whole;  // same pictures (no decoder), the pool composed all at once
    const Texture* all = whole.scenePictures().at(5);
    ASSERT_EQ(all->image.byteSize(), shown->image.byteSize());
    EXPECT_TRUE(std::equal(all->image.data(), all->image.data() + all->image.byteSize(),
                           shown->image.data()));
}

TEST_F(Game8PuzzleTest, PuzzleFitsEveryScreenShapeAndFollowsAResize) {
    struct Case {
        int dificultad;
        Vec2 from, to;
        float minPiece;  // canvas units, loose piece side
    };
    const Case cases[] = {
        {3, {1280, 720}, {1280, 720}, 88},    {3, {1024, 768}, {1024, 768}, 70},
        {3, {2400, 1080}, {2400, 1080}, 100}, {1, {1024, 768}, {1024, 768}, 120},
        {2, {1280, 720}, {1024, 768}, 75},    {3, {1024, 768}, {1600, 720}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "x" << c.from.y << " -> " << c.to.x << "x"
                                        << c.to.y << " DIFICULTAD " << c.dificultad);
        start(c.dificultad, c.from);
        toPlay();
        run.runner().touchBegin(centre(piece(0)), 1);
        run.runner().resize(c.to);
        run.runner().frame();
        const float unitsPerPixel = 720.0f / c.to.y;
        const auto home = run.find("Canvas/Home")->rect()->worldCorners();
        const auto help = run.find("Canvas/BtnHelp")->rect()->worldCorners();
        const auto puzzle = run.find("Canvas/Puzzle")->rect()->worldCorners();
        EXPECT_GE(puzzle[0].x, 0);
        EXPECT_GE(puzzle[0].y, 0);
        EXPECT_LE(puzzle[2].x, c.to.x + 1e-2);
        EXPECT_LE(puzzle[2].y, c.to.y + 1e-2);
        for (const auto& r : {home, help})
            EXPECT_TRUE(puzzle[0].x >= r[2].x || puzzle[2].y <= r[0].y);
        EXPECT_TRUE(help[0].x >= home[2].x || help[2].y <= home[0].y);
        EXPECT_GE(help[0].x, 0);
        EXPECT_GE(help[0].y, 0);
        for (int i = 0; i < game->pieces(); ++i) {
            const auto k = piece(i)->rect()->worldCorners();
            EXPECT_GE((k[2].x - k[0].x) * unitsPerPixel, c.minPiece);
        }
        // The held piece still snaps home onto its place on the new screen.
        const Vec2 target = centre(game->place(number(0)));
        run.runner().touchMove(target, 1);
        run.runner().touchEnd(target, 1);
        EXPECT_EQ(game->aciertos(), 1);
    }
}

}  // namespace

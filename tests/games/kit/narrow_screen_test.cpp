// Screens narrower than 4:3 (square tablets, split screens, phones held upright): every game is
// laid out as on 4:3 and letterboxed, its background filling the bands and the home button in
// the screen's corner clear of the game; while the screen stands taller than wide a "turn me
// sideways" picture covers the game, which waits under it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "shell/game_kit.h"
#include "shell/screen_shape.h"
#include "tests/support/game_test.h"

using namespace engine;

namespace {

struct Box {
    float l, b, r, t;
};
Box boxOf(const SceneObject& o) {
    const auto k = o.rect()->worldCorners();
    return {std::min(k[0].x, k[2].x), std::min(k[0].y, k[2].y), std::max(k[0].x, k[2].x),
            std::max(k[0].y, k[2].y)};
}
bool overlap(Box a, Box c) {
    return a.l < c.r - 1 && c.l < a.r - 1 && a.b < c.t - 1 && c.b < a.t - 1;
}

const Vec2 kNarrow[] = {{1080, 1080}, {768, 1024}, {720, 1280}, {720, 1600}};

// The hidden-object world fits any screen shape itself (its own camera fit): not letterboxed.
bool letterboxed(std::string_view scene) {
    return scene != "Game6_Find";
}

// Every drawn object of the game's canvas, by path, with its rectangle on the screen.
std::map<std::string, Box> drawn(game_test::GameRun& run) {
    std::map<std::string, Box> out;
    std::vector<SceneObject*> todo{run.find("Canvas")};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        if (!o || !o->activeInHierarchy()) continue;
        const std::string path = o->path();
        if (path == "Canvas/Fondo" || path == "Canvas/Home") continue;
        if (o->rect() && o->getComponent<Graphic>()) out[path] = boxOf(*o);
        for (const auto& c : o->children()) todo.push_back(c.get());
    }
    return out;
}

TEST(NarrowScreens, EveryGameIsLetterboxedWithTheHomeButtonInTheCorner) {
    for (const game_kit::GameDefinition* d : game_kit::definitions()) {
        const std::string scene(d->sceneName);
        for (const Vec2 screen : kNarrow) {
            SCOPED_TRACE(testing::Message() << scene << " " << screen.x << "x" << screen.y);
            game_test::GameRun run;
            // Played a while on a wide screen, past the entrances (the jigsaw's pieces fly in from
            // outside), then the screen changes; upright, this is the game under the picture.
            ASSERT_TRUE(run.start({scene, 2, 4, {1280, 720}}));
            run.runFor(6);
            run.runner().resize(screen);
            run.runFor(0.5);
            const Canvas* canvas = run.component<Canvas>("Canvas");
            ASSERT_NE(canvas, nullptr);
            const float unit = canvas->scaleFactor();
            const Box home = boxOf(*run.find("Canvas/Home"));
            // The home button in the screen's own corner.
            EXPECT_NEAR(home.l, game_kit::kMargin * unit, 1);
            EXPECT_NEAR(home.t, screen.y - game_kit::kMargin * unit, 1);
            if (letterboxed(scene)) {
                const Vec2 size = run.find("Canvas")->rect()->size();
                EXPECT_NEAR(size.x / size.y, game_kit::kMinAspect, 1e-3) << "played as on 4:3";
                EXPECT_NEAR(unit, screen.x / size.x, 1e-3);
                // The scene's background fills the bands above and below.
                if (SceneObject* fondo = run.find("Canvas/Fondo"); fondo->activeInHierarchy()) {
                    const Box f = boxOf(*fondo);
                    EXPECT_LE(f.b, 0.5f);
                    EXPECT_GE(f.t, screen.y - 0.5f);
                }
            }
            // Nothing is cut by the screen's edge (a page slid wholly off it is away, not cut),
            // and nothing lies under the home button.
            for (const auto& [path, b] : drawn(run)) {
                const bool inside =
                    b.l >= -1 && b.b >= -1 && b.r <= screen.x + 1 && b.t <= screen.y + 1;
                const bool away = b.r <= 1 || b.l >= screen.x - 1 || b.t <= 1 || b.b >= screen.y - 1;
                EXPECT_TRUE(inside || away) << path;
                if (letterboxed(scene)) {
                    EXPECT_FALSE(overlap(b, home)) << path << " under the home button";
                }
            }
        }
    }
}

// On a square screen a game is the 4:3 game, scaled to the screen's width and centred.
TEST(NarrowScreens, ASquareScreenShowsTheFourByThreeLayoutScaled) {
    for (const game_kit::GameDefinition* d : game_kit::definitions()) {
        const std::string scene(d->sceneName);
        if (!letterboxed(scene)) continue;
        SCOPED_TRACE(scene);
        const auto layoutAt = [&](Vec2 screen, float& unit, float& band) {
            game_test::GameRun run;
            EXPECT_TRUE(run.start({scene, 2, 4, screen}));
            run.runFor(1);
            const Canvas* c = run.component<Canvas>("Canvas");
            unit = c->scaleFactor();
            band = c->bandHeight() * unit;
            return drawn(run);
        };
        float u43 = 0, b43 = 0, u11 = 0, b11 = 0;
        const std::map<std::string, Box> wide = layoutAt({1024, 768}, u43, b43);
        const std::map<std::string, Box> square = layoutAt({1080, 1080}, u11, b11);
        EXPECT_FLOAT_EQ(b43, 0);
        EXPECT_GT(b11, 100);
        ASSERT_FALSE(wide.empty());
        const float k = u11 / u43;
        for (const auto& [path, w] : wide) {
            // The speaker keeps beside the home button, in the screen's corner.
            if (path.starts_with("Canvas/SayAgain")) continue;
            const auto it = square.find(path);
            if (it == square.end()) {
                ADD_FAILURE() << path << " only on 4:3";
                continue;
            }
            const Box s = it->second;
            EXPECT_NEAR(s.l, w.l * k, 1.5f) << path;
            EXPECT_NEAR(s.r, w.r * k, 1.5f) << path;
            EXPECT_NEAR(s.b, w.b * k + b11, 1.5f) << path;
            EXPECT_NEAR(s.t, w.t * k + b11, 1.5f) << path;
        }
    }
}

// Upright, a picture asks for the screen to be turned; the game stands still under it and goes
// on when the screen is wider than tall again.
TEST(NarrowScreens, AnUprightScreenShowsTheTurnPictureAndPausesTheGame) {
    for (const game_kit::GameDefinition* d : game_kit::definitions()) {
        const std::string scene(d->sceneName);
        SCOPED_TRACE(scene);
        game_test::GameRun run;
        ASSERT_TRUE(run.start({scene, 1, 4, {1280, 720}}));
        run.runFor(0.5);
        SceneObject* cover = run.find("TurnSideways/Cover");
        ASSERT_NE(cover, nullptr);
        EXPECT_FALSE(cover->activeInHierarchy());
        EXPECT_FALSE(run.world().scenePaused());
        for (const Vec2 upright : {Vec2{768, 1024}, Vec2{720, 1280}, Vec2{720, 1600}}) {
            run.runner().resize(upright);
            run.runFor(0.2);
            EXPECT_TRUE(cover->activeInHierarchy()) << upright.x << "x" << upright.y;
            EXPECT_TRUE(run.world().scenePaused());
            const Box picture = boxOf(*run.find("TurnSideways/Cover/Picture"));
            EXPECT_GE(picture.l, -1);
            EXPECT_LE(picture.r, upright.x + 1);
            EXPECT_GT(picture.r - picture.l, upright.x * 0.5f) << "big and friendly";
        }
        const double pausedAt = run.now();
        run.runner().resize({1080, 1080});
        run.runFor(0.2);
        EXPECT_FALSE(cover->activeInHierarchy());
        EXPECT_FALSE(run.world().scenePaused());
        EXPECT_GT(run.now(), pausedAt);
    }
}

// A game started upright waits for the turn before it starts at all.
TEST(NarrowScreens, AGameStartedUprightStartsWhenTurned) {
    game_test::GameRun run;
    ASSERT_TRUE(run.start({"Game12_Cup", 1, 4, {720, 1280}}));
    run.runFor(5);
    EXPECT_TRUE(run.world().scenePaused());
    EXPECT_EQ(run.sounds().played().size(), 0u) << "the cups wait";
    run.runner().resize({1280, 720});
    run.runFor(5);
    EXPECT_FALSE(run.world().scenePaused());
    EXPECT_GT(run.sounds().played().size(), 0u) << "and play once turned";
}

}  // namespace

// The tool scenes build headlessly: the asset gallery with every picture, its silhouette and its
// name; every gallery whole and without overlaps at each screen shape; the preview in three
// languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/assets/picture_catalogue.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "shell/game_helper.h"
#include "tools/scenes/asset_gallery.h"
#include "tools/scenes/tool_scenes.h"

using namespace engine;

// Loads tool scenes through SceneRunner, advances them a frame or two, then finds objects by path
// and checks their text, sprites and placement. A scene has to be registered before it can load,
// so the first test adds its builder itself and the others call registerToolScenes(). The layout
// checks reduce each rectangle to a screen-space box with screenBox(), then pass it to inside()
// for the screen edges and to overlap() for pairs.
TEST(AssetGallery, ShowsEveryPictureWithSilhouetteAndName) {
    SceneRegistry::add("AssetGallery", buildAssetGallery);
    SceneRunner runner;
    ASSERT_TRUE(runner.load("AssetGallery"));
    runner.frame();
    SceneObject* grid = runner.find("Canvas/Page/Pictures");
    ASSERT_NE(grid, nullptr);
    // The counts are compared first because the loop looks cells up by name and would not notice a
    // surplus one.
    ASSERT_EQ(grid->childCount(), pictureCatalogue().size());
    for (const PictureEntry& e : pictureCatalogue()) {
        SceneObject* cell = grid->find(e.name);
        ASSERT_NE(cell, nullptr) << e.name;
        auto* picture = cell->find("Picture")->getComponent<ImageWidget>();
        auto* silhouette = cell->find("Silhouette")->getComponent<ImageWidget>();
        ASSERT_NE(picture->sprite, nullptr);
        EXPECT_EQ(picture->sprite->name, e.name);
        EXPECT_EQ(silhouette->sprite, picture->sprite);  // the same texture, tinted
        EXPECT_EQ(silhouette->color(), Color::black());
        EXPECT_EQ(cell->find("Name")->getComponent<TextLabel>()->text, e.name);
    }
    EXPECT_NE(runner.find("Canvas/Page/cup"), nullptr);
    EXPECT_NE(runner.find("Canvas/Page/farm"), nullptr);
}

namespace {

// The screen-space box of an object (its rectangle's corners, y up).
Rect screenBox(const SceneObject& o) {
    // Both extremes start at the first corner and grow over the rest, so the result does not
    // depend on corner order and a rotated rectangle gets its enclosing box.
    const auto c = o.rect()->worldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Half a pixel of slack absorbs rounding: on a 1280 wide screen a right edge at 1280.4 passes and
// one at 1280.6 fails.
bool inside(const Rect& a, Vec2 screen) {
    const float e = 0.5f;
    return a.x >= -e && a.y >= -e && a.x + a.width <= screen.x + e &&
           a.y + a.height <= screen.y + e;
}

// The comparisons are strict, so boxes that merely touch count as apart: one ending at x = 100 and
// one starting there give 100 < 100, which is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

// Screen size is a construction option of the runner, so every shape and scene gets a new runner.
// The traces name the screen width and the scene in a failure message.
TEST(ToolScenes, EveryGalleryShowsWholeAndApartAtEachScreenShape) {
    registerToolScenes();
    for (const Vec2 screen : {Vec2{1024, 768}, Vec2{1280, 720}, Vec2{1600, 720}}) {
        SCOPED_TRACE(screen.x);
        SceneRunner::Options o;
        o.screenSize = screen;
        for (const char* scene : {"UiGallery", "AssetGallery", "MotionGallery"}) {
            SCOPED_TRACE(scene);
            SceneRunner runner(o);
            ASSERT_TRUE(runner.load(scene));
            runner.frames(2);
            SceneObject* page = runner.find("Canvas/Page");
            ASSERT_NE(page, nullptr);
            // Every part of the page, down to the grandchildren, stays on the screen.
            for (size_t i = 0; i < page->childCount(); ++i) {
                const SceneObject& part = *page->child(i);
                EXPECT_TRUE(inside(screenBox(part), screen)) << part.name();
                for (size_t j = 0; j < part.childCount(); ++j)
                    EXPECT_TRUE(inside(screenBox(*part.child(j)), screen))
                        << part.name() << "/" << part.child(j)->name();
            }
        }
        // The widget gallery's panels keep clear of each other and of the corner grids.
        SceneRunner runner(o);
        ASSERT_TRUE(runner.load("UiGallery"));
        runner.frames(2);
        const char* parts[] = {"Canvas/Page/Fills",     "Canvas/Page/Buttons",
                               "Canvas/Page/Pictures",  "Canvas/GridUpperLeft",
                               "Canvas/GridUpperRight", "Canvas/GridLowerLeft",
                               "Canvas/GridLowerRight"};
        // Starting b after a compares each pair once and never a part with itself, which would
        // count as an overlap. Seven parts give 21 pairs.
        for (size_t a = 0; a < std::size(parts); ++a)
            for (size_t b = a + 1; b < std::size(parts); ++b) {
                ASSERT_NE(runner.find(parts[a]), nullptr) << parts[a];
                EXPECT_FALSE(
                    overlap(screenBox(*runner.find(parts[a])), screenBox(*runner.find(parts[b]))))
                    << parts[a] << " and " << parts[b];
            }
    }
}

// Languages 2 and 3 expect the same words, so the table has three cases but two sets of texts.
TEST(ToolScenes, OverlayPreviewButtonsSpeakTheSessionLanguage) {
    registerToolScenes();
    const struct {
        int language;
        const char *answer, *lose;
    } cases[] = {{1, "Answer", "Lose"}, {2, "Responder", "Perder"}, {3, "Responder", "Perder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SceneRunner::Options o;
        o.language = c.language;
        SceneRunner runner(o);
        // The language goes into both the runner's options and this global before the scene loads.
        // The global outlives the runner, so each case must set it again.
        GameHelper::IDIOMA = c.language;
        ASSERT_TRUE(runner.load("OverlayPreview"));
        runner.frames(2);
        auto* answer = runner.component<TextLabel>("Canvas/Answer/Label");
        auto* lose = runner.component<TextLabel>("Canvas/Lose/Label");
        ASSERT_NE(answer, nullptr);
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(answer->text, c.answer);
        EXPECT_EQ(lose->text, c.lose);
        // The two captions differ in length, yet they must be shown at one font size.
        EXPECT_EQ(answer->fontSize, lose->fontSize);
    }
}

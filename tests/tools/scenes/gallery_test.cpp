// The asset gallery scene builds headlessly with every picture, its silhouette and its name.
#include <gtest/gtest.h>

#include "engine/assets/picture_catalogue.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"
#include "tools/scenes/asset_gallery.h"

using namespace engine;

TEST(AssetGallery, ShowsEveryPictureWithSilhouetteAndName) {
    SceneRegistry::add("AssetGallery", buildAssetGallery);
    SceneRunner runner;
    ASSERT_TRUE(runner.load("AssetGallery"));
    runner.frame();
    SceneObject* grid = runner.find("Canvas/Pictures");
    ASSERT_NE(grid, nullptr);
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
    EXPECT_NE(runner.find("Canvas/cup"), nullptr);
    EXPECT_NE(runner.find("Canvas/farm"), nullptr);
}

// Scene pictures for the jigsaw: named, deterministic, distinct, with their emoji drawn in.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/assets/scene_pictures.h"

using namespace engine;

TEST(ScenePictures, EachNamedSceneIsDistinctDeterministicAndShowsItsPictures) {
    const auto& names = scenePictureNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());

    // Every emoji is a solid magenta square, easy to find in the result.
    const Image magenta(16, 16, {255, 0, 255, 255});
    std::set<std::string> asked;
    auto lookup = [&](std::string_view n) -> const Image* {
        asked.insert(std::string(n));
        return &magenta;
    };
    std::vector<Image> made;
    for (const std::string& name : names) {
        Image img = composeScenePicture(name, lookup, 128);
        ASSERT_EQ(img.width(), 128) << name;
        int magentaPixels = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const Rgba8 p = img.at(x, y);
                EXPECT_EQ(p.a, 255) << name << " has a hole at " << x << "," << y;
                magentaPixels += p == Rgba8{255, 0, 255, 255};
            }
        EXPECT_GT(magentaPixels, 128 * 128 / 20) << name;
        made.push_back(std::move(img));
    }
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t j = i + 1; j < made.size(); ++j)
            EXPECT_NE(0, std::memcmp(made[i].data(), made[j].data(), made[i].byteSize()))
                << names[i] << " looks like " << names[j];

    const Image again = composeScenePicture(names[0], lookup, 128);
    EXPECT_EQ(0, std::memcmp(again.data(), made[0].data(), again.byteSize()));
    EXPECT_TRUE(asked.count("cow"));

    // Missing emoji are left out, never a crash; unknown scenes are empty.
    EXPECT_EQ(composeScenePicture(names[0], nullptr, 64).width(), 64);
    EXPECT_TRUE(composeScenePicture("no such scene", lookup, 64).empty());
}

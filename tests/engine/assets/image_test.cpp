// CPU image operations: blending and resampling must keep colours true at transparent edges.
#include <gtest/gtest.h>

#include "engine/assets/image.h"

using namespace engine;

TEST(Image, BlendsStraightAlphaOverOpaqueAndTransparentPixels) {
    Image img(2, 1, {0, 0, 255, 255});
    img.set(1, 0, {0, 0, 0, 0});
    img.blend(0, 0, {255, 0, 0, 255}, 0.5f);
    img.blend(1, 0, {255, 0, 0, 128});
    const Rgba8 mixed = img.at(0, 0);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 128, 1);
    EXPECT_EQ(mixed.a, 255);
    // Over nothing, the colour stays pure red at the source's alpha (no darkening).
    EXPECT_EQ(img.at(1, 0), (Rgba8{255, 0, 0, 128}));
}

TEST(Image, ScalingKeepsEdgeColoursOfPicturesOnTransparentBackgrounds) {
    // A white opaque column next to transparent black: a naive filter greys the edge, which
    // shows as dark fringes around every emoji on a card.
    Image src(4, 4, {0, 0, 0, 0});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) src.set(x, y, {255, 255, 255, 255});
    const Image big = src.scaled(16, 16);
    for (int x = 0; x < 16; ++x) {
        const Rgba8 p = big.at(x, 8);
        if (p.a > 0) {
            EXPECT_EQ(p.r, 255) << "x=" << x;
        }
    }
    EXPECT_EQ(big.at(0, 0).a, 255);
    EXPECT_EQ(big.at(15, 15).a, 0);

    Image dst(8, 8, {0, 0, 0, 0});
    dst.drawImage(src, 0, 0, 8, 8);
    for (int x = 0; x < 8; ++x) {
        if (dst.at(x, 4).a > 0) {
            EXPECT_EQ(dst.at(x, 4).g, 255) << "x=" << x;
        }
    }
}

TEST(Image, CropClipsToTheImageAndPlaceholdersDifferByName) {
    Image img(10, 6, {1, 2, 3, 255});
    img.set(9, 5, {9, 9, 9, 255});
    const Image part = img.crop(7, 3, 10, 10);
    EXPECT_EQ(part.width(), 3);
    EXPECT_EQ(part.height(), 3);
    EXPECT_EQ(part.at(2, 2), (Rgba8{9, 9, 9, 255}));
    EXPECT_TRUE(img.crop(20, 20, 5, 5).empty());
    // Beside the image with its rows in range: still nothing, and no zero-width rows copied.
    EXPECT_TRUE(img.crop(20, 0, 5, 5).empty());
    EXPECT_EQ(img.crop(20, 0, 5, 5).height(), 0);

    const Image a = Image::placeholder("cat", 64, 64), b = Image::placeholder("dog", 64, 64);
    EXPECT_EQ(a.at(32, 32).a, 255);
    EXPECT_EQ(a.at(0, 0).a, 0);  // rounded corner
    EXPECT_NE(a.at(32, 32), b.at(32, 32));
}

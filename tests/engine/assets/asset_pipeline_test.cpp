// The real pipeline: the pictures drawn at build time and the SVG art, decoded with SDL2_image.
#include <gtest/gtest.h>

#include "engine/assets/art.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/assets/texture_library.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_images.h"

using namespace engine;

namespace {

// Share of pixels that are not fully transparent.
double coverage(const Image& img) {
    size_t n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 0;
    return static_cast<double>(n) / (img.width() * img.height());
}

}  // namespace

TEST(AssetPipeline, EveryCataloguePictureIsDrawnWithoutPlaceholders) {
    const AssetPaths paths = AssetPaths::defaults();
    if (!std::filesystem::exists(paths.generated / "pictures" / "pictures.tsv"))
        GTEST_SKIP()
            << "no pictures were drawn in this build (FreeType, libpng or the emoji font missing)";
    Log::setQuiet(true);
    Log::clearCaptured();
    TextureLibrary library;
    library.setCodec(std::make_shared<platform::sdl::SdlImageCodec>());
    for (const Texture* t : library.pictures()) {
        EXPECT_FALSE(t->placeholder) << t->name;
        EXPECT_EQ(t->width(), t->height()) << t->name;
        // A drawn emoji covers a good part of its cell and leaves the corners clear, which is
        // what makes its black silhouette readable.
        const double c = coverage(t->image);
        EXPECT_GT(c, 0.12) << t->name;
        EXPECT_LT(c, 0.95) << t->name;
        EXPECT_EQ(t->image.at(0, 0).a, 0) << t->name;
    }
    EXPECT_TRUE(Log::captured().empty()) << Log::captured().front().text;
    Log::setQuiet(false);
}

// The vendored SVGs drawn large through SDL2_image: each covers about what its bitmap covers,
// which a misread file (a clip path ignored, a shape lost) would not.
TEST(AssetPipeline, PicturesDrawnLargeFromTheirSvgCoverWhatTheirBitmapCovers) {
    const AssetPaths paths = AssetPaths::defaults();
    if (!std::filesystem::exists(paths.generated / "pictures" / "pictures.tsv"))
        GTEST_SKIP() << "no pictures were drawn in this build";
    Log::setQuiet(true);
    Log::clearCaptured();
    TextureLibrary library;
    library.setCodec(std::make_shared<platform::sdl::SdlImageCodec>());
    int sharp = 0;
    for (const Texture* t : library.pictures()) {
        const Texture& big = library.forDrawing(*t, 500);
        if (&big == t) continue;
        ++sharp;
        EXPECT_EQ(big.width(), 512) << t->name;
        EXPECT_NEAR(coverage(big.image), coverage(t->image), 0.06) << t->name;
        EXPECT_EQ(big.image.at(0, 0).a, 0) << t->name;
    }
    EXPECT_GE(sharp, 140);
    EXPECT_TRUE(Log::captured().empty()) << Log::captured().front().text;
    Log::setQuiet(false);
}

TEST(AssetPipeline, EverySvgPieceRasterisesAtItsDefaultAndALargerSize) {
    Log::setQuiet(true);
    Log::clearCaptured();
    TextureLibrary library;
    library.setCodec(std::make_shared<platform::sdl::SdlImageCodec>());
    for (const ArtPiece& piece : artPieces()) {
        const Texture* t = library.find(piece.name);
        ASSERT_NE(t, nullptr) << piece.name;
        EXPECT_FALSE(t->placeholder) << piece.name;
        EXPECT_EQ(t->width(), piece.width) << piece.name;
        EXPECT_EQ(t->height(), piece.height) << piece.name;
        EXPECT_GT(coverage(t->image), 0.05) << piece.name;
        const Texture& big = library.art(piece.name, piece.width * 2, piece.height * 2);
        EXPECT_FALSE(big.placeholder) << piece.name;
        EXPECT_EQ(big.width(), piece.width * 2) << piece.name;
    }
    EXPECT_TRUE(Log::captured().empty()) << Log::captured().front().text;
    Log::setQuiet(false);
}

// A whole board cut at once, its pieces side by side on worker threads, is the same as each
// piece cut alone, and afterwards asking for a piece cuts nothing again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/assets/texture_library.h"
#include "games/cards/jigsaw_cut.h"

using namespace engine;

namespace {

Image stripes(uint8_t shade) {
    Image picture(240, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            picture.set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), shade, 255});
    return picture;
}

TEST(JigsawCutThreads, ABoardCutAtOnceIsEveryPieceCutAlone) {
    TextureLibrary& library = TextureLibrary::global();
    for (const uint8_t shade : {uint8_t{40}, uint8_t{200}}) {  // the second: new pixels
        const Texture& picture = library.made("threads_test_picture", stripes(shade));
        for (const int g : {3, 5}) {
            jigsaw::cutPieces(&picture, g);
            for (int n = 1; n <= g * g; ++n) {
                const Texture* piece = jigsaw::pieceTexture(&picture, g, n);
                ASSERT_NE(piece, nullptr);
                const uint64_t id = piece->id;
                const Image alone = jigsaw::cutPiece(picture.image, g, n);
                ASSERT_EQ(piece->image.byteSize(), alone.byteSize());
                EXPECT_EQ(std::memcmp(piece->image.data(), alone.data(), alone.byteSize()), 0)
                    << "piece " << n << " of " << g << " x " << g;
                EXPECT_EQ(jigsaw::pieceTexture(&picture, g, n)->id, id) << "cut again";
            }
        }
    }
}

}  // namespace

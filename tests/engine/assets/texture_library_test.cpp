// The texture library: lookups by name, one log line and a placeholder for anything missing,
// and reloading in place when a decoder arrives late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/assets/art.h"
#include "engine/assets/image_cache.h"
#include "engine/assets/scene_pictures.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/assets/texture_library.h"
#include "engine/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Decodes a picture file to the image given for its file name (nothing for the others) and any
// SVG to a solid image of the asked size.
class FakeCodec : public ImageCodec {
  public:
    std::map<std::string, Image> files;
    std::vector<std::string> decoded;
    int svgCalls = 0;
    bool svgFails = false;
    std::string versionText;  // empty: nothing it makes is kept on disk
    std::string version() const override { return versionText; }
    std::optional<Image> loadImage(const fs::path& file) override {
        decoded.push_back(file.filename().string());
        auto it = files.find(file.filename().string());
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::optional<Image> loadSvg(const fs::path&, int w, int h) override {
        ++svgCalls;
        if (svgFails) return std::nullopt;
        return Image(w, h, {10, 200, 10, 255});
    }
};

class TextureLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mindora-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "src" / "art");
        fs::create_directories(dir / "gen");
        library.setPaths({dir / "src", dir / "gen"});
        Log::setQuiet(true);
        Log::clearCaptured();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::setQuiet(false);
    }
    void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    int warnings() const {
        int n = 0;
        for (const LogLine& l : Log::captured()) n += l.level == LogLevel::Warning;
        return n;
    }

    fs::path dir;
    TextureLibrary library;
};

}  // namespace

TEST_F(TextureLibraryTest, MissingPictureFolderGivesEveryPictureAPlaceholderWithOneLogLine) {
    const auto pictures = library.pictures();
    ASSERT_EQ(pictures.size(), pictureCatalogue().size());
    for (const Texture* t : pictures) {
        EXPECT_TRUE(t->placeholder) << t->name;
        EXPECT_EQ(t->kind, TextureKind::Picture);
        EXPECT_FALSE(t->image.empty());
    }
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(Log::contains((dir / "gen" / "pictures").string()));
    // Names and categories still come through, so picture pools work.
    EXPECT_EQ(library.find("cat")->category, "animals");
    EXPECT_EQ(library.pictureNames("fruit").front(), "apple");
    library.find("dog");
    EXPECT_EQ(warnings(), 1);
}

TEST_F(TextureLibraryTest, UnknownNameLogsOnceAndGetsANamedPlaceholder) {
    EXPECT_EQ(library.find("no such picture"), nullptr);
    Log::clearCaptured();
    const Texture& t = library.get("no such picture");
    EXPECT_TRUE(t.placeholder);
    EXPECT_EQ(t.name, "no such picture");
    EXPECT_EQ(t.kind, TextureKind::Missing);
    EXPECT_EQ(&library.get("no such picture"), &t);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].text.find("\"no such picture\""), std::string::npos);
    // A missing name never turns into a real asset by being asked for.
    EXPECT_EQ(library.find("no such picture"), nullptr);
}

TEST_F(TextureLibraryTest, MissingSvgLogsItsFileOnceAndFallsBackAtTheRightSize) {
    auto codec = std::make_shared<FakeCodec>();
    library.setCodec(codec);
    write(dir / "src" / "art" / "cup.svg", "<svg/>");
    Log::clearCaptured();

    const Texture* cup = library.find("cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_FALSE(cup->placeholder);
    EXPECT_EQ(cup->image.at(5, 5), (Rgba8{10, 200, 10, 255}));

    const Texture* ball = library.find("ball");  // no ball.svg in this folder
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->placeholder);
    EXPECT_EQ(ball->width(), findArtPiece("ball")->width);
    library.art("ball", 300, 300);
    library.find("ball");
    int ballLines = 0;
    for (const LogLine& l : Log::captured())
        ballLines += l.text.find("ball.svg") != std::string::npos;
    EXPECT_EQ(ballLines, 1);
}

TEST_F(TextureLibraryTest, MissingArtFolderIsOneLineForEveryPieceOrNoneOnceReported) {
    library.setCodec(std::make_shared<FakeCodec>());
    fs::remove_all(dir / "src" / "art");
    Log::clearCaptured();
    for (const std::string& name : library.artNames()) {
        const Texture* t = library.find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->placeholder) << name;
        EXPECT_EQ(t->width(), findArtPiece(name)->width) << name;
    }
    library.art("cup", 300, 300);
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(Log::contains((dir / "src" / "art").string()));

    // Once the app has named the missing folders, the library does not repeat them, but a
    // file missing from a folder that is there is still told.
    TextureLibrary quiet;
    quiet.setPaths(library.paths());
    quiet.setCodec(std::make_shared<FakeCodec>());
    quiet.missingFoldersReported();
    Log::clearCaptured();
    EXPECT_TRUE(quiet.find("cup")->placeholder);
    EXPECT_TRUE(quiet.find("cat")->placeholder);
    EXPECT_EQ(warnings(), 0);
    fs::create_directories(dir / "src" / "art");
    EXPECT_TRUE(quiet.art("ball", 200, 200).placeholder);
    EXPECT_EQ(warnings(), 1);
}

TEST_F(TextureLibraryTest, SizedArtScalesItsSliceBordersAndIsCachedPerSize) {
    library.setCodec(std::make_shared<FakeCodec>());
    write(dir / "src" / "art" / "button_green.svg", "<svg/>");
    const Texture* base = library.find("button_green");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->slice, (NineSlice{44, 44, 44, 44}));
    const Texture& big = library.art("button_green", 480, 192);
    EXPECT_EQ(big.width(), 480);
    EXPECT_EQ(big.slice, (NineSlice{88, 88, 88, 88}));
    EXPECT_EQ(&library.art("button_green", 480, 192), &big);
    EXPECT_EQ(&library.art("button_green", 240, 96), base);
    EXPECT_NE(big.id, base->id);
}

TEST_F(TextureLibraryTest, PicturesAreDecodedOneByOneOnFirstUseAndALateCodecReloadsInPlace) {
    // Two picture files: cat red, dog blue. Every other catalogue picture is absent.
    fs::create_directories(dir / "gen" / "pictures");
    write(dir / "gen" / "pictures" / "u1f408.png", "cat");
    write(dir / "gen" / "pictures" / "u1f415.png", "dog");
    auto codec = std::make_shared<FakeCodec>();
    codec->files["u1f408.png"] = Image(10, 10, {255, 0, 0, 255});
    codec->files["u1f415.png"] = Image(10, 10, {0, 0, 255, 255});

    const Texture* cat = library.find("cat");  // no codec yet: a placeholder
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->placeholder);
    const uint64_t oldId = cat->id;

    library.setCodec(codec);
    EXPECT_EQ(library.find("cat"), cat);  // same object, new pixels and id
    EXPECT_FALSE(cat->placeholder);
    EXPECT_NE(cat->id, oldId);
    EXPECT_EQ(cat->width(), 10);
    EXPECT_EQ(cat->image.at(9, 9), (Rgba8{255, 0, 0, 255}));
    // Only what was asked for is decoded, each once.
    EXPECT_EQ(codec->decoded, std::vector<std::string>{"u1f408.png"});
    EXPECT_EQ(library.find("dog")->image.at(0, 0), (Rgba8{0, 0, 255, 255}));
    library.find("cat");
    library.find("dog");
    EXPECT_EQ(codec->decoded.size(), 2u);

    // A file that is missing, or that the decoder refuses, gives a placeholder of the cell size
    // with the picture's name, and one line naming the file.
    write(dir / "gen" / "pictures" / "u1f987.png", "torn");  // bat
    Log::clearCaptured();
    for (const char* name : {"mouse", "bat"}) {
        const Texture* t = library.find(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->placeholder) << name;
        EXPECT_EQ(t->name, name);
        EXPECT_EQ(t->width(), 136) << name;
        library.find(name);
    }
    EXPECT_EQ(warnings(), 2);
    EXPECT_TRUE(Log::contains("u1f401.png"));
    EXPECT_TRUE(Log::contains("u1f987.png"));
}

TEST_F(TextureLibraryTest, APictureFileThatIsAFolderNeverReachesTheDecoder) {
    fs::create_directories(dir / "gen" / "pictures" / "u1f408.png");
    auto codec = std::make_shared<FakeCodec>();
    library.setCodec(codec);
    const Texture* cat = library.find("cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->placeholder);
    EXPECT_TRUE(codec->decoded.empty());
    EXPECT_EQ(warnings(), 1);
}

// A picture drawn well above its bitmap is drawn from its SVG at a size step covering the drawn
// size; near its own size, or without an SVG, it keeps the bitmap.
TEST_F(TextureLibraryTest, PicturesDrawnLargeComeFromTheirSvgAtASizeStep) {
    fs::create_directories(dir / "gen" / "pictures");
    fs::create_directories(dir / "src" / "pictures" / "svg");
    write(dir / "gen" / "pictures" / "u1f408.png", "cat");
    write(dir / "gen" / "pictures" / "u1f415.png", "dog");
    write(dir / "src" / "pictures" / "svg" / "u1f408.svg", "<svg/>");
    auto codec = std::make_shared<FakeCodec>();
    codec->files["u1f408.png"] = Image(136, 136, {255, 0, 0, 255});
    codec->files["u1f415.png"] = Image(136, 136, {0, 0, 255, 255});
    library.setCodec(codec);
    const Texture& cat = *library.find("cat");
    const Texture& dog = *library.find("dog");

    EXPECT_EQ(&library.forDrawing(cat, 100), &cat);
    EXPECT_EQ(&library.forDrawing(cat, 170), &cat);  // a little above its size: the bitmap
    EXPECT_EQ(codec->svgCalls, 0);

    const Texture& big = library.forDrawing(cat, 300);
    ASSERT_NE(&big, &cat);
    EXPECT_EQ(big.name, "cat");
    EXPECT_EQ(big.kind, TextureKind::Picture);
    EXPECT_EQ(big.width(), 384);
    EXPECT_EQ(big.height(), 384);
    EXPECT_NE(big.id, cat.id);
    // The art takes the share of the cell the font's art takes of its 136 px, centred.
    EXPECT_EQ(big.image.at(0, 0).a, 0);
    EXPECT_EQ(big.image.at(192, 192), (Rgba8{10, 200, 10, 255}));
    EXPECT_EQ(big.image.at(9, 192).a, 0);
    EXPECT_GT(big.image.at(13, 192).a, 0);
    // One raster per step: other sizes within it reuse it.
    EXPECT_EQ(&library.forDrawing(cat, 380), &big);
    EXPECT_EQ(codec->svgCalls, 1);
    EXPECT_EQ(library.forDrawing(cat, 5000).width(), 1024);  // the largest step caps it
    EXPECT_EQ(cat.width(), 136);                             // layouts keep the bitmap's size

    // No SVG for the dog: its bitmap, without a log line; nor for art or placeholders.
    EXPECT_EQ(&library.forDrawing(dog, 600), &dog);
    const Texture& mouse = *library.find("mouse");  // no picture file: a placeholder
    EXPECT_EQ(&library.forDrawing(mouse, 600), &mouse);
    write(dir / "src" / "art" / "cup.svg", "<svg/>");
    const Texture& cup = *library.find("cup");
    EXPECT_EQ(&library.forDrawing(cup, 900), &cup);
    Log::clearCaptured();

    // An SVG the decoder refuses: the bitmap, and one line.
    library.setCodec(codec);  // drops the rasters made so far
    codec->svgFails = true;
    EXPECT_EQ(&library.forDrawing(cat, 300), &cat);
    EXPECT_EQ(&library.forDrawing(cat, 600), &cat);
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(Log::contains("u1f408.svg"));
}

TEST_F(TextureLibraryTest, SvgRastersStayWithinTheirBudgetDroppingTheLeastRecentlyDrawn) {
    fs::create_directories(dir / "gen" / "pictures");
    fs::create_directories(dir / "src" / "pictures" / "svg");
    auto codec = std::make_shared<FakeCodec>();
    std::vector<std::string> names;
    for (const PictureEntry& e : pictureCatalogue()) {
        if (names.size() == 20) break;
        const std::string file = pictureFileName(e);
        write(dir / "gen" / "pictures" / file, "png");
        write(dir / "src" / "pictures" / "svg" / (file.substr(0, file.size() - 4) + ".svg"),
              "<svg/>");
        codec->files[file] = Image(136, 136, {1, 2, 3, 255});
        names.push_back(e.name);
    }
    library.setCodec(codec);
    const size_t bitmaps = [&] {
        for (const std::string& n : names) library.find(n);
        return library.textureBytes();
    }();
    const size_t raster = 1024u * 1024u * 4u;
    const uint64_t firstId = library.forDrawing(*library.find(names[0]), 1000).id;
    for (const std::string& n : names) library.forDrawing(*library.find(n), 1000);
    EXPECT_EQ(codec->svgCalls, 20);
    EXPECT_LE(library.textureBytes() - bitmaps, 13 * raster);  // 48 MB of 4 MB rasters
    EXPECT_GE(library.textureBytes() - bitmaps, 12 * raster);
    // The first one drawn went first; the last ones are still there.
    EXPECT_NE(library.forDrawing(*library.find(names[0]), 1000).id, firstId);
    EXPECT_EQ(codec->svgCalls, 21);
    library.forDrawing(*library.find(names[19]), 1000);
    EXPECT_EQ(codec->svgCalls, 21);
}

TEST_F(TextureLibraryTest, ScenePicturesAreSquareNamedAndCountedInTextureMemory) {
    const size_t before = library.textureBytes();
    const auto scenes = library.scenePictures();
    ASSERT_GE(scenes.size(), 6u);
    for (const Texture* t : scenes) {
        EXPECT_EQ(t->width(), 1024);
        EXPECT_EQ(t->height(), 1024);
        EXPECT_EQ(t->kind, TextureKind::Scene);
        EXPECT_EQ(library.find(t->name), t);
    }
    EXPECT_GE(library.textureBytes() - before, scenes.size() * 1024u * 1024u * 4u);
}

TEST_F(TextureLibraryTest, MadeTexturesKeepTheirObjectAndGetANewIdWhenMadeAgain) {
    const Texture& a = library.made("piece_1", Image(8, 8, {1, 2, 3, 255}));
    EXPECT_EQ(a.kind, TextureKind::Made);
    EXPECT_EQ(a.width(), 8);
    EXPECT_EQ(library.find("piece_1"), nullptr);  // not a picture or art name
    const uint64_t first = a.id;
    const size_t bytes = library.textureBytes();
    const Texture& b = library.made("piece_1", Image(4, 4, {9, 9, 9, 255}));
    EXPECT_EQ(&a, &b);
    EXPECT_NE(b.id, first);
    EXPECT_EQ(b.image.at(0, 0).r, 9);
    EXPECT_EQ(library.textureBytes(), bytes - 8 * 8 * 4 + 4 * 4 * 4);
}

TEST_F(TextureLibraryTest, TheDiskCacheServesTheNextRunUntilAnInputChanges) {
    fs::create_directories(dir / "gen" / "pictures");
    write(dir / "src" / "art" / "ball.svg", "<svg one/>");
    std::vector<std::string> parts = scenePictureParts("farm");
    ASSERT_FALSE(parts.empty());
    auto codecFor = [&](std::string version) {
        auto c = std::make_shared<FakeCodec>();
        c->versionText = std::move(version);
        uint8_t shade = 10;
        for (const PictureEntry& e : pictureCatalogue())
            if (std::find(parts.begin(), parts.end(), e.name) != parts.end()) {
                c->files[pictureFileName(e)] = Image(40, 40, {shade, 90, 200, 255});
                shade = static_cast<uint8_t>(shade + 20);
            }
        return c;
    };
    for (const PictureEntry& e : pictureCatalogue())
        if (std::find(parts.begin(), parts.end(), e.name) != parts.end())
            write(dir / "gen" / "pictures" / pictureFileName(e), "png of " + e.name);
    // One run of the game: a library with the cache, made and thrown away.
    struct Run {
        std::shared_ptr<FakeCodec> codec;
        Image art, scene;
    };
    auto run = [&](std::shared_ptr<FakeCodec> codec) {
        TextureLibrary lib;
        lib.setPaths({dir / "src", dir / "gen"});
        lib.setCodec(codec);
        lib.setDiskCache(ImageCache(dir / "cache"));
        Run r{codec, lib.art("ball", 50, 40).image, lib.scenePicture("farm")->image};
        return r;
    };
    auto same = [](const Image& a, const Image& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + a.byteSize(), b.data());
    };
    const Run first = run(codecFor("fake 1"));
    EXPECT_EQ(first.codec->svgCalls, 1);
    EXPECT_EQ(first.codec->decoded.size(), parts.size());
    const Run second = run(codecFor("fake 1"));
    EXPECT_EQ(second.codec->svgCalls, 0);
    EXPECT_TRUE(second.codec->decoded.empty());
    EXPECT_TRUE(same(second.art, first.art));
    EXPECT_TRUE(same(second.scene, first.scene));

    // Another decoder, an SVG's new bytes, a picture's new bytes: made again.
    EXPECT_EQ(run(codecFor("fake 2")).codec->svgCalls, 1);
    write(dir / "src" / "art" / "ball.svg", "<svg two/>");
    EXPECT_EQ(run(codecFor("fake 2")).codec->svgCalls, 1);
    EXPECT_EQ(run(codecFor("fake 2")).codec->svgCalls, 0);
    for (const PictureEntry& e : pictureCatalogue())
        if (e.name == parts.front()) write(dir / "gen" / "pictures" / pictureFileName(e), "new");
    EXPECT_EQ(run(codecFor("fake 2")).codec->decoded.size(), parts.size());

    // A decoder that names no version keeps nothing.
    fs::remove_all(dir / "cache");
    run(codecFor(""));
    EXPECT_FALSE(fs::exists(dir / "cache"));
}

TEST_F(TextureLibraryTest, DeferredArtHasItsSizeAndSlicesAtOnceAndItsPixelsWhenReady) {
    write(dir / "src" / "art" / "button_green.svg", "<svg/>");
    auto codec = std::make_shared<FakeCodec>();
    library.setCodec(codec);
    // Workers asked for, but this decoder is not thread-safe: none runs it.
    library.setDeferredArt(true, 2);
    const Texture& t = library.art("button_green", 480, 192);
    EXPECT_EQ(codec->svgCalls, 0);
    EXPECT_EQ(t.width(), 480);
    EXPECT_EQ(t.height(), 192);
    EXPECT_EQ(t.slice, (NineSlice{88, 88, 88, 88}));
    EXPECT_EQ(t.image.at(5, 5).a, 0);  // no colour yet
    const uint64_t before = t.id;
    t.ready();
    EXPECT_EQ(codec->svgCalls, 1);
    EXPECT_NE(t.id, before);
    EXPECT_EQ(t.image.at(5, 5), (Rgba8{10, 200, 10, 255}));
    t.ready();
    EXPECT_EQ(codec->svgCalls, 1);
    // A missing file is told at once, as before, and gets its placeholder at once.
    const Texture& missing = library.art("cup", 300, 300);
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(missing.placeholder);
    EXPECT_FALSE(missing.pending);
}

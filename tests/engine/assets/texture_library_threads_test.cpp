// Deferred art rasterised on worker threads: every piece is made once, by a worker or by its
// first draw, with the pixels the decoder gives; a finished piece never drawn takes its texture's
// place; a library dropped with work in flight stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/picture_catalogue.h"
#include "engine/assets/texture_library.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Any SVG becomes a solid image whose colour tells its size.
class ThreadSafeCodec : public ImageCodec {
  public:
    std::atomic<int> svgCalls{0};
    std::atomic<int> pngCalls{0};
    std::string failing;  // a picture file that does not decode
    // A picture file's pixels tell its name's length and first letter.
    std::optional<Image> loadImage(const fs::path& file) override {
        ++pngCalls;
        const std::string name = file.filename().string();
        if (name == failing) return std::nullopt;
        return Image(8, 8, {static_cast<uint8_t>(name.size()), static_cast<uint8_t>(name[0]), 1, 255});
    }
    std::optional<Image> loadSvg(const fs::path&, int w, int h) override {
        ++svgCalls;
        return Image(w, h, colourFor(w, h));
    }
    bool threadSafe() const override { return true; }
    std::string version() const override { return versionText; }
    std::string versionText;
    static Rgba8 colourFor(int w, int h) {
        return {static_cast<uint8_t>(w), static_cast<uint8_t>(h), 7, 255};
    }
};

class ArtWorkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mindora-art-workers-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "src" / "art");
        for (const char* name : {"ball", "disc", "ring"})
            std::ofstream(dir / "src" / "art" / (std::string(name) + ".svg")) << "<svg/>";
    }
    void TearDown() override { fs::remove_all(dir); }
    // A library reading this test's art through `codec`, with deferred art on `workers` threads.
    void prepare(TextureLibrary& library, std::shared_ptr<ThreadSafeCodec> codec, int workers) {
        library.setPaths({dir / "src", dir / "gen"});
        library.setCodec(std::move(codec));
        library.setDeferredArt(true, workers);
    }
    fs::path dir;
};

TEST_F(ArtWorkersTest, EveryPieceIsMadeOnceWithItsOwnPixelsWhoeverMakesIt) {
    auto codec = std::make_shared<ThreadSafeCodec>();
    TextureLibrary library;
    prepare(library, codec, 3);
    std::vector<const Texture*> asked;
    for (int size = 20; size < 80; ++size)
        for (const char* name : {"ball", "disc", "ring"})
            asked.push_back(&library.art(name, size, size + 1));
    // Drawn in the order asked: some finished by a worker, some begun by the draw itself.
    for (const Texture* t : asked) {
        t->ready();
        ASSERT_FALSE(t->pending);
        EXPECT_EQ(t->image.at(t->width() / 2, t->height() / 2),
                  ThreadSafeCodec::colourFor(t->width(), t->height()));
    }
    EXPECT_EQ(codec->svgCalls.load(), static_cast<int>(asked.size()));
}

TEST_F(ArtWorkersTest, APieceNeverDrawnGetsItsRasterOnceAWorkerFinishedIt) {
    auto codec = std::make_shared<ThreadSafeCodec>();
    TextureLibrary library;
    prepare(library, codec, 1);
    const Texture& never = library.art("ball", 30, 31);
    // Each piece asked for takes in what the worker has finished, so the undrawn one does not
    // keep a blank beside its raster; asked until that has happened.
    for (int i = 0; never.pending && i < 2500; ++i) {
        library.art("disc", 40 + i % 50, 40 + i / 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(never.pending);
    EXPECT_EQ(never.image.at(15, 15), ThreadSafeCodec::colourFor(30, 31));
}

TEST_F(ArtWorkersTest, ArtTheWorkersMadeIsOnDiskForTheNextRun) {
    for (int run = 0; run < 2; ++run) {
        auto codec = std::make_shared<ThreadSafeCodec>();
        codec->versionText = "test 1";
        TextureLibrary library;
        prepare(library, codec, 3);
        library.setDiskCache(ImageCache(dir / "cache"));
        std::vector<const Texture*> asked;
        for (int size = 20; size < 40; ++size)
            for (const char* name : {"ball", "disc", "ring"})
                asked.push_back(&library.art(name, size, size + 1));
        for (const Texture* t : asked) {
            t->ready();
            EXPECT_EQ(t->image.at(t->width() / 2, t->height() / 2),
                      ThreadSafeCodec::colourFor(t->width(), t->height()));
        }
        // The second run decodes nothing: every raster, whichever thread made it, was kept.
        if (run == 0) EXPECT_GT(codec->svgCalls.load(), 0);
        else EXPECT_EQ(codec->svgCalls.load(), 0);
    }
}

TEST_F(ArtWorkersTest, PicturesDecodedTogetherAreWhatOneByOneGives) {
    const std::vector<PictureEntry>& all = pictureCatalogue();
    ASSERT_GE(all.size(), 12u);
    fs::create_directories(dir / "gen" / "pictures");
    // Twelve pictures; the fifth's file cannot be decoded and the ninth's is missing.
    std::vector<std::string> names;
    for (size_t i = 0; i < 12; ++i) {
        names.push_back(all[i].name);
        if (i != 8) std::ofstream(dir / "gen" / "pictures" / pictureFileName(all[i])) << "png";
    }
    auto load = [&](bool together) {
        auto codec = std::make_shared<ThreadSafeCodec>();
        codec->failing = pictureFileName(all[4]);
        auto library = std::make_unique<TextureLibrary>();
        prepare(*library, codec, 2);
        if (together) {
            // Repeats and names that are no picture are taken in stride.
            std::vector<std::string_view> asked(names.begin(), names.end());
            asked.push_back(names[0]);
            asked.push_back("ball");
            asked.push_back("no such picture");
            library->loadPictures(asked);
        }
        std::vector<Texture> out;
        for (const std::string& n : names) out.push_back(library->get(n));
        return std::make_pair(std::move(library), codec->pngCalls.load());
    };
    const auto [oneByOne, oneByOneCalls] = load(false);
    const auto [together, togetherCalls] = load(true);
    EXPECT_EQ(togetherCalls, oneByOneCalls);  // each file decoded once, none again by get()
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const Texture& a = oneByOne->get(n);
        const Texture& b = together->get(n);
        EXPECT_EQ(b.kind, TextureKind::Picture);
        EXPECT_EQ(b.category, a.category);
        EXPECT_EQ(b.placeholder, a.placeholder);
        ASSERT_EQ(b.image.byteSize(), a.image.byteSize());
        EXPECT_TRUE(std::equal(a.image.data(), a.image.data() + a.image.byteSize(), b.image.data()));
    }
    EXPECT_TRUE(together->get(names[4]).placeholder);
    EXPECT_TRUE(together->get(names[8]).placeholder);
    EXPECT_FALSE(together->get(names[0]).placeholder);
}

TEST_F(ArtWorkersTest, ALibraryDroppedWithArtNeverDrawnStopsItsWorkers) {
    auto codec = std::make_shared<ThreadSafeCodec>();
    {
        TextureLibrary library;
        prepare(library, codec, 2);
        for (int size = 20; size < 60; ++size) library.art("ball", size, size);
    }
    // Each queued piece was made at most once; the rest were dropped with the library.
    EXPECT_LE(codec->svgCalls.load(), 40);
}

}  // namespace

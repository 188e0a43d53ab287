// The on-disk image cache: what is stored comes back byte for byte, a damaged or foreign file
// is a miss (and goes), the budget drops what was used longest ago, and the folder the game
// uses follows the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <chrono>

#include "engine/assets/image_cache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ImageCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mindora-image-cache-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A picture whose every byte differs from its neighbours', so a shifted read shows.
    static Image pattern(int w, int h, int seed) {
        Image img(w, h);
        for (size_t i = 0; i < img.byteSize(); ++i)
            img.data()[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(seed));
        return img;
    }
    static bool same(const Image& a, const Image& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + a.byteSize(), b.data());
    }
    fs::path only() const {
        fs::path found;
        for (const auto& e : fs::directory_iterator(dir / "c")) found = e.path();
        return found;
    }

    fs::path dir;
};

TEST_F(ImageCacheTest, StoredImagesComeBackByteForByteUnderTheirOwnKeyOnly) {
    ImageCache cache(dir / "c");  // created on the first store
    EXPECT_FALSE(cache.load(1).has_value());
    const Image a = pattern(37, 5, 1), b = pattern(4, 9, 2);
    cache.store(1, a);
    cache.store(2, b);
    ImageCache again(dir / "c");  // another run
    const std::optional<Image> la = again.load(1), lb = again.load(2);
    ASSERT_TRUE(la && lb);
    EXPECT_TRUE(same(*la, a));
    EXPECT_TRUE(same(*lb, b));
    EXPECT_FALSE(again.load(3).has_value());
    // Storing a key again replaces it.
    again.store(1, b);
    EXPECT_TRUE(same(*again.load(1), b));
    // Nothing but the two files is left behind (no temporaries).
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir / "c")) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(ImageCacheTest, ADamagedOrForeignFileIsAMissAndIsRemoved) {
    struct Case {
        const char* what;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app) << 'x'; }},
        {"a pixel changed",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(40);
             io.put('\x7f');
         }},
        {"a size in the header past any screen",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(8);
             const char big[4] = {'\xff', '\xff', '\xff', '\x7f'};
             io.write(big, 4);
         }},
        {"another key's file under this name",
         [](const fs::path& f) {
             ImageCache other(f.parent_path());
             other.store(99, pattern(8, 8, 3));
             fs::rename(f.parent_path() / "0000000000000063.img", f);
         }},
        {"not an image file", [](const fs::path& f) { std::ofstream(f) << "hello"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "c");
        ImageCache cache(dir / "c");
        cache.store(7, pattern(8, 8, 4));
        const fs::path file = only();
        c.damage(file);
        EXPECT_FALSE(cache.load(7).has_value());
        EXPECT_FALSE(fs::exists(file));
        // Made again and stored, it is good again.
        cache.store(7, pattern(8, 8, 4));
        EXPECT_TRUE(cache.load(7).has_value());
    }
    // A folder where the file would be is left alone.
    fs::remove_all(dir / "c");
    ImageCache cache(dir / "c");
    cache.store(7, pattern(2, 2, 5));
    const fs::path file = only();
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(cache.load(7).has_value());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(ImageCacheTest, OffItStoresNothingAndAnUnwritableFolderIsOnlyAMiss) {
    ImageCache off;
    EXPECT_FALSE(off.enabled());
    off.store(1, pattern(2, 2, 1));
    EXPECT_FALSE(off.load(1).has_value());

    std::ofstream(dir / "file") << "x";  // a file where the folder should be
    ImageCache blocked(dir / "file" / "c");
    blocked.store(1, pattern(2, 2, 1));
    EXPECT_FALSE(blocked.load(1).has_value());
}

TEST_F(ImageCacheTest, PastItsBudgetTheImagesUsedLongestAgoGo) {
    const Image img = pattern(16, 16, 1);  // 1 KiB of pixels, 1056 bytes a file
    ImageCache cache(dir / "c", 4 * 1056);
    for (uint64_t k = 1; k <= 4; ++k) {
        cache.store(k, img);
        // File times are coarse on some file systems: keep the order plain.
        fs::last_write_time(dir / "c" / ("000000000000000" + std::to_string(k) + ".img"),
                            fs::file_time_type::clock::now() - std::chrono::hours(10 - k));
    }
    // Files of others in the folder (it may be one the user named) are neither counted nor
    // removed, however old and large.
    std::ofstream(dir / "c" / "notes.txt") << std::string(8000, 'x');
    std::ofstream(dir / "c" / "00000000000000ff.img.bak") << std::string(8000, 'x');
    for (const char* other : {"notes.txt", "00000000000000ff.img.bak"})
        fs::last_write_time(dir / "c" / other, fs::file_time_type::clock::now() - std::chrono::hours(99));
    // A temporary a killed game left: ours, the oldest, so it goes first.
    std::ofstream(dir / "c" / "0000000000000009.img.tmp4242-7") << std::string(500, 'x');
    fs::last_write_time(dir / "c" / "0000000000000009.img.tmp4242-7",
                        fs::file_time_type::clock::now() - std::chrono::hours(50));
    ASSERT_TRUE(cache.load(1).has_value());  // used now: the newest
    cache.store(5, img);
    // Down to three quarters of the budget with the new one: the two used longest ago went.
    EXPECT_FALSE(cache.load(2).has_value());
    EXPECT_FALSE(cache.load(3).has_value());
    EXPECT_TRUE(cache.load(4).has_value());
    EXPECT_TRUE(cache.load(1).has_value());
    EXPECT_TRUE(cache.load(5).has_value());
    EXPECT_FALSE(fs::exists(dir / "c" / "0000000000000009.img.tmp4242-7"));
    EXPECT_TRUE(fs::exists(dir / "c" / "notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "c" / "00000000000000ff.img.bak"));
}

TEST_F(ImageCacheTest, FilesWrittenElsewhereAndCountedKeepTheBudgetAsStoresDo) {
    const Image img = pattern(16, 16, 1);  // 1056 bytes a file
    ImageCache cache(dir / "c", 4 * 1056);
    // What a worker thread does: write() the file; the owner counts it later. The first count
    // scans the folder, which already holds the file: counted once, not twice.
    for (uint64_t k = 1; k <= 4; ++k) {
        ASSERT_EQ(cache.write(k, img), 1056u);
        fs::last_write_time(dir / "c" / ("000000000000000" + std::to_string(k) + ".img"),
                            fs::file_time_type::clock::now() - std::chrono::hours(10 - k));
        cache.counted(1056);
    }
    // At the budget, nothing went; one more store takes the two written longest ago.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "c"), fs::directory_iterator{}), 4);
    cache.store(5, img);
    EXPECT_FALSE(cache.load(1).has_value());
    EXPECT_FALSE(cache.load(2).has_value());
    for (uint64_t k = 3; k <= 5; ++k) {
        const auto read = cache.load(k);
        ASSERT_TRUE(read.has_value()) << k;
        EXPECT_TRUE(same(*read, img));
    }
    // Off, a write is nothing.
    EXPECT_EQ(ImageCache().write(1, img), 0u);
}

TEST(ImageCacheFolder, FollowsTheEnvironment) {
    struct Case {
        const char* cacheDir;  // nullptr: unset
        const char* xdg;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/tmp/mine", "/x", "/h", "/tmp/mine"},
        {"", "/x", "/h", ""},  // set and empty: no cache
        {nullptr, "/x", "/h", "/x/mindora/images"},
        {nullptr, "relative", "/h", "/h/.cache/mindora/images"},
        {nullptr, nullptr, "/h", "/h/.cache/mindora/images"},
        {nullptr, nullptr, nullptr, ""},
    };
    auto set = [](const char* name, const char* v) {
        if (v)
            ::setenv(name, v, 1);
        else
            ::unsetenv(name);
    };
    const char* names[] = {"MINDORA_CACHE_DIR", "XDG_CACHE_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Case& c : cases) {
        set("MINDORA_CACHE_DIR", c.cacheDir);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(ImageCache::userFolder(), fs::path(c.want));
    }
    for (int i = 0; i < 3; ++i) set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

TEST(ContentHash, DependsOnEveryByteAndOnWhereInputsEnd) {
    std::string big(100000, 'a');
    const uint64_t h = ContentHash().add(big).value();
    for (size_t at : {size_t{0}, size_t{31}, size_t{32}, size_t{99999}}) {
        std::string changed = big;
        changed[at] = 'b';
        EXPECT_NE(ContentHash().add(changed).value(), h) << at;
    }
    EXPECT_NE(ContentHash().add("ab").add("c").value(), ContentHash().add("a").add("bc").value());
    EXPECT_EQ(ContentHash().add(big).value(), h);
}

}  // namespace

// Choosing the data folders: the environment, an installed tree beside the program (wherever it
// was moved), the build tree; and the one line that names what is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/assets/data_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test lays out real folders under a fresh temporary root, asks chooseDataFolders where the
// data is, and compares the returned paths and origin with what that layout should give. The
// choice is steered by the program folder passed to choose(), the env map that stands in for the
// process environment, and the build tree description. The last two are fixture state read during
// the call, so a test sets them first and calls choose() afterwards. The chosen paths then go
// through missingData and missingDataLine, which turn absent folders into one line of text.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing XXXXXX in place, so the template has to be a writable
        // string, and root takes it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "mindora-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        // None of these folders is created here: the build tree is expected as the answer even
        // where its folders do not exist.
        build = {{root / "src" / "assets", root / "build" / "assets"}, root / "build"};
    }
    void TearDown() override { fs::remove_all(root); }

    // A complete data folder as an install lays it out.
    void makeData(const fs::path& data) {
        // Empty folders are enough for missingData to report nothing.
        for (const char* sub : {"assets/art", "assets/pictures/svg", "assets/words/en",
                                "assets/words/es", "assets/words/pt", "generated/pictures"})
            fs::create_directories(data / sub);
    }
    DataFolderChoice choose(const fs::path& program) {
        return chooseDataFolders(
            program,
            [this](const char* n) -> const char* {
                auto it = env.find(n);
                // An absent name gives nullptr as getenv does, while a name set to "" gives an
                // empty string. The pointer is into env, so it holds only until that entry
                // changes.
                return it == env.end() ? nullptr : it->second.c_str();
            },
            build);
    }

    fs::path root;
    BuildTree build;
    std::map<std::string, std::string> env;
};

}  // namespace

TEST_F(DataFolderTest, PicksTheFirstSourceThatApplies) {
    const fs::path prefix = root / "opt" / "mindora";
    struct Case {
        const char* what;
        bool installed;
        std::map<std::string, std::string> env;
        fs::path program;
        fs::path source, generated;
        const char* origin;
        bool hasBuildFolder = true;
    };
    const fs::path data = prefix / "share" / "mindora";
    const fs::path other = root / "elsewhere";
    // The trailing slash leaves an empty last component, so parent_path() of this gives build/app
    // and not build.
    const fs::path built = root / "build" / "app/";
    // The folder's place decides, not what is in it: prefix/games/ leads to prefix/share/mindora
    // even in the row where no data was made. The build-copy row shares the leading text of build
    // but not the path component, so a plain string prefix test would fail it. Overriding one
    // folder replaces that path alone and keeps the origin.
    const Case cases[] = {
        {"installed tree beside its program folder", true, {}, prefix / "games/",
         data / "assets", data / "generated", "installed"},
        {"base path without a trailing separator", true, {}, prefix / "games", data / "assets",
         data / "generated", "installed"},
        {"a program in the build folder uses the build tree", false, {}, built,
         build.paths.source, build.paths.generated, "build tree"},
        {"an installed copy never reads the build tree", false, {}, prefix / "games/",
         data / "assets", data / "generated", "installed"},
        {"a folder named like the build folder is not inside it", false, {},
         root / "build-copy" / "app/", root / "build-copy" / "share" / "mindora" / "assets",
         root / "build-copy" / "share" / "mindora" / "generated", "installed"},
        {"program folder unknown", true, {}, {}, build.paths.source, build.paths.generated,
         "build tree"},
        {"no build folder: the compiled-in folders wherever the program is", false, {},
         root / "games/", build.paths.source, build.paths.generated, "build tree", false},
        {"MINDORA_DATA_DIR wins", true, {{"MINDORA_DATA_DIR", other.string()}},
         prefix / "games/", other / "assets", other / "generated", "MINDORA_DATA_DIR"},
        {"an empty variable counts as unset", true, {{"MINDORA_DATA_DIR", ""}},
         prefix / "games/", data / "assets", data / "generated", "installed"},
        {"one folder overridden", true, {{"MINDORA_GENERATED_DIR", other.string()}},
         prefix / "games/", data / "assets", other, "installed"},
        {"both overridden over the build tree", false,
         {{"MINDORA_ASSETS_DIR", (other / "a").string()},
          {"MINDORA_GENERATED_DIR", (other / "g").string()}},
         built, other / "a", other / "g", "build tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, data made by an earlier installed row would still be there for rows that
        // expect none.
        fs::remove_all(root);
        fs::create_directories(prefix / "games");
        fs::create_directories(built);
        if (c.installed) makeData(data);
        env = c.env;
        // Set for every row, since an empty folder left by one row would carry over to the next.
        build.folder = c.hasBuildFolder ? root / "build" : fs::path();
        const DataFolderChoice got = choose(c.program);
        EXPECT_EQ(got.paths.source, c.source);
        EXPECT_EQ(got.paths.generated, c.generated);
        EXPECT_EQ(got.origin, c.origin);
    }
}

TEST_F(DataFolderTest, AMovedTreeFindsItsDataInTheNewPlace) {
    const fs::path first = root / "first", second = root / "second";
    fs::create_directories(first / "games");
    makeData(first / "share" / "mindora");
    EXPECT_EQ(choose(first / "games/").paths.source, first / "share" / "mindora" / "assets");
    // The old place is gone after the rename, so a remembered path would no longer exist.
    fs::rename(first, second);
    const DataFolderChoice moved = choose(second / "games/");
    EXPECT_EQ(moved.paths.source, second / "share" / "mindora" / "assets");
    EXPECT_TRUE(missingData(moved.paths).empty());
}

TEST_F(DataFolderTest, MissingDataIsOneLineNamingTheFolderAndWhatItLacks) {
    const fs::path prefix = root / "usr";
    fs::create_directories(prefix / "bin");
    const fs::path data = prefix / "share" / "mindora";

    // No data folder at all: the line names the folder that should be there.
    DataFolderChoice c = choose(prefix / "bin/");
    std::string line = missingDataLine(c, missingData(c.paths));
    EXPECT_NE(line.find(data.string() + " (installed) does not exist"), std::string::npos)
        << line;

    // Complete: nothing to say.
    makeData(data);
    c = choose(prefix / "bin/");
    EXPECT_TRUE(missingData(c.paths).empty());
    EXPECT_EQ(missingDataLine(c, missingData(c.paths)), "");

    // Partial: exactly what is gone, relative to the data folder; the spoken names are optional.
    fs::remove_all(data / "generated" / "pictures");
    fs::remove_all(data / "assets" / "words" / "es");
    // The disk is read again here, with the paths chosen before the removal.
    const std::vector<std::string> missing = missingData(c.paths);
    ASSERT_EQ(missing.size(), 2u);
    line = missingDataLine(c, missing);
    // The names come assets first, though the pictures were removed first.
    EXPECT_NE(line.find("the data folder " + data.string() + " (installed) lacks "
                        "assets/words/es, generated/pictures;"),
              std::string::npos)
        << line;

    // Folders named one by one are given in full.
    env = {{"MINDORA_ASSETS_DIR", (root / "a").string()},
           {"MINDORA_GENERATED_DIR", (root / "g").string()}};
    fs::remove_all(data);
    c = choose(prefix / "bin/");
    line = missingDataLine(c, missingData(c.paths));
    // The overrides replace the assets and generated folders themselves, so art sits directly
    // under a and pictures under g.
    EXPECT_NE(line.find((root / "a" / "art").string()), std::string::npos) << line;
    EXPECT_NE(line.find((root / "g" / "pictures").string()), std::string::npos) << line;
}

// The picture catalogue and the atlas index format.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/assets/art.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/assets/scene_pictures.h"

using namespace engine;

TEST(PictureCatalogue, HasEnoughUniquelyNamedPicturesInKnownCategories) {
    const auto& entries = pictureCatalogue();
    // Shapes needs 35 distinct pictures and memory pairs 27; the pools draw from these.
    ASSERT_GE(entries.size(), 80u);
    const std::set<std::string> categories = {"animals",  "fruit", "food",
                                              "vehicles", "toys",  "nature"};
    std::set<std::string> names, codepointsSeen, used;
    for (const PictureEntry& e : entries) {
        EXPECT_TRUE(names.insert(e.name).second) << "repeated name " << e.name;
        EXPECT_TRUE(categories.count(e.category)) << e.name << " has category " << e.category;
        EXPECT_TRUE(codepointsSeen.insert(std::to_string(e.codepoint)).second)
            << e.name << " repeats an emoji";
        EXPECT_EQ(e.name.find('\t'), std::string::npos);
        used.insert(e.category);
    }
    EXPECT_EQ(used, categories);
    // The silhouette game needs 35 pictures whose silhouettes are not plain discs.
    const auto distinct = std::count_if(entries.begin(), entries.end(),
                                        [](const PictureEntry& e) { return !e.roundSilhouette; });
    EXPECT_GE(distinct, 35);
    EXPECT_LT(distinct, static_cast<long>(entries.size()));
    // Pictures, scene pictures and art share one namespace of texture names.
    for (const std::string& s : scenePictureNames()) EXPECT_TRUE(names.insert(s).second) << s;
    for (const ArtPiece& a : artPieces())
        EXPECT_TRUE(names.insert(std::string(a.name)).second) << a.name;
}

TEST(PictureCatalogue, ParserSkipsBadLinesAndRepeatsWithReasons) {
    std::vector<std::string> errors;
    const auto entries = parsePictureCatalogue(
        "# comment\ncat\tanimals\t1F408\r\ndog\tanimals\n"
        "cat\tanimals\t1F431\nbus\tvehicles\tzz\n\nsun\tnature\t2600\n"
        "ball\ttoys\t26BD\tround\nkite\ttoys\t1FA81\tshiny\n",
        &errors);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "cat");
    EXPECT_EQ(entries[0].codepoint, 0x1F408u);
    EXPECT_EQ(entries[1].name, "sun");
    EXPECT_FALSE(entries[1].roundSilhouette);
    EXPECT_TRUE(entries[2].roundSilhouette);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[3].find("shiny"), std::string::npos);
    EXPECT_NE(errors[0].find("line 3"), std::string::npos);
    EXPECT_NE(errors[1].find("repeated picture name \"cat\""), std::string::npos);
    EXPECT_NE(errors[2].find("line 5"), std::string::npos);
}

TEST(AtlasIndex, ParsesRectanglesAndRejectsWhatDoesNotFit) {
    struct Case {
        const char* text;
        bool parses;
        size_t rects;
        size_t errors;
    } cases[] = {
        {"@atlas\t300\t200\ncat\tanimals\t0\t0\t136\t136\ndog\tanimals\t138\t0\t136\t136\n", true,
         2, 0},
        {"# header comment\n@atlas\t300\t200\nbig\tx\t200\t0\t136\t136\n", true, 0,
         1},  // past the edge
        {"@atlas\t300\t200\ncat\tanimals\t0\t0\t136\t136\ncat\tanimals\t138\t0\t136\t136\n", true,
         1, 1},
        {"@atlas\t300\t200\nneg\tx\t-1\t0\t10\t10\nshort\tx\t0\t0\n", true, 0, 2},
        {"cat\tanimals\t0\t0\t136\t136\n", false, 0, 1},  // no header
        {"@atlas\t0\t200\n", false, 0, 1},
        // Numbers past int: a header that wraps to a small size, a rectangle whose end overflows.
        {"@atlas\t4294967596\t200\n", false, 0, 1},
        {"@atlas\t300\t200\nhuge\tx\t9223372036854775807\t0\t9223372036854775807\t10\n", true, 0,
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto index = parseAtlasIndex(c.text, &errors);
        EXPECT_EQ(index.has_value(), c.parses) << c.text;
        if (index) {
            EXPECT_EQ(index->rects.size(), c.rects) << c.text;
        }
        EXPECT_EQ(errors.size(), c.errors) << c.text;
    }
    auto ok = parseAtlasIndex("@atlas\t300\t200\ndog\tanimals\t138\t4\t136\t130\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->width, 300);
    EXPECT_EQ(ok->rects[0].category, "animals");
    EXPECT_EQ(ok->rects[0].x, 138);
    EXPECT_EQ(ok->rects[0].height, 130);
}

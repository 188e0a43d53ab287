// The picture catalogue and the file names its pictures are drawn into.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/assets/art.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/assets/scene_pictures.h"

using namespace engine;

// Holds the built-in picture list to what the games need from it, and runs the parser on a short
// text with known mistakes. The first test walks the entries once, filling sets whose insert
// reports a repeat. It then adds the scene and art names to the same name set, so a clash between
// the three sources shows up as well. The second test compares the entries that survive parsing,
// and the reasons given for the rest, in input order.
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
        // A tab separates the fields of a catalogue line, so a name cannot contain one.
        EXPECT_EQ(e.name.find('\t'), std::string::npos);
        used.insert(e.category);
    }
    // Equality also catches a category that no picture uses.
    EXPECT_EQ(used, categories);
    // The silhouette game needs 35 pictures whose silhouettes are not plain discs.
    const auto distinct = std::count_if(entries.begin(), entries.end(),
                                        [](const PictureEntry& e) { return !e.roundSilhouette; });
    EXPECT_GE(distinct, 35);
    // At least one picture must be marked round, or the mark would filter nothing.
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
    // This line ends in a carriage return, which must not spoil the number.
    EXPECT_EQ(entries[0].codepoint, 0x1F408u);
    EXPECT_EQ(entries[1].name, "sun");
    EXPECT_FALSE(entries[1].roundSilhouette);
    EXPECT_TRUE(entries[2].roundSilhouette);
    EXPECT_EQ(pictureFileName(entries[0]), "u1f408.png");
    EXPECT_EQ(pictureFileName(entries[1]), "u2600.png");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[3].find("shiny"), std::string::npos);
    EXPECT_NE(errors[0].find("line 3"), std::string::npos);
    EXPECT_NE(errors[1].find("repeated picture name \"cat\""), std::string::npos);
    EXPECT_NE(errors[2].find("line 5"), std::string::npos);
}

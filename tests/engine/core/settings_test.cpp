// Settings store: round trip, atomic replacement and recovery from broken files.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    SceneRunner runner;  // provides a temporary data folder
    std::filesystem::path file() const { return runner.dataDir() / "settings.json"; }
    void write(const std::string& text) const { std::ofstream(file()) << text; }
};

TEST_F(SettingsTest, ValuesSurviveARestartAndTheFileIsReplacedWhole) {
    {
        SettingsStore s(file());
        EXPECT_FALSE(s.hasKey("LANGUAGE"));
        EXPECT_EQ(s.getInt("LANGUAGE", 1), 1);
        s.setInt("LANGUAGE", 3);
        s.setFloat("SoundVolume", 0.25f);
    }
    SettingsStore again(file());
    EXPECT_EQ(again.getInt("LANGUAGE"), 3);
    EXPECT_FLOAT_EQ(again.getFloat("SoundVolume"), 0.25f);
    EXPECT_EQ(again.getInt("SoundVolume", -1), -1) << "a float is not read as an integer";
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
    again.deleteKey("LANGUAGE");
    EXPECT_FALSE(SettingsStore(file()).hasKey("LANGUAGE"));
}

TEST_F(SettingsTest, BrokenFilesAreLoggedAndReadAsEmpty) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"torn", "{\"LANGUAGE\": 2, \"DIFIC"},
        {"garbage", "\x01\x02 not json at all"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        Log::clearCaptured();
        SettingsStore s(file());
        EXPECT_FALSE(s.hasKey("LANGUAGE"));
        EXPECT_EQ(s.getInt("LANGUAGE", 1), 1);
        EXPECT_TRUE(Log::contains("settings.json"));
        s.setInt("LANGUAGE", 2);  // and it can be written again
        EXPECT_EQ(SettingsStore(file()).getInt("LANGUAGE"), 2);
    }
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeAreSkippedOneByOne) {
    write(R"({"LANGUAGE": "two", "DIFICULTAD": 3, "SoundVolume": 0.5, "X": [1], "Big": 1e40,
              "Huge": 99999999999})");
    SettingsStore s(file());
    EXPECT_FALSE(s.hasKey("LANGUAGE"));
    EXPECT_FALSE(s.hasKey("X"));
    EXPECT_FALSE(s.hasKey("Huge"));
    EXPECT_EQ(s.getInt("DIFICULTAD"), 3);
    EXPECT_FLOAT_EQ(s.getFloat("SoundVolume"), 0.5f);
    EXPECT_TRUE(Log::contains("LANGUAGE"));
}

TEST_F(SettingsTest, TheWorldKeepsItsStoreInTheDataFolder) {
    runner.world().settings().setInt("RATE_COUNT", 4);
    auto text = readTextFile(file());
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"RATE_COUNT\": 4"), std::string::npos);
}

}  // namespace

// Settings store: round trip, coalesced writes, damaged and hostile files, two processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/testing/scene_runner.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs SettingsStore against real files in the runner's temporary data folder, from plain round
// trips to damaged files, unreadable paths and a second process. Most tests write or prepare a
// file, open a store on it, and then look at three things: the values read, the captured log and
// what is left on disk. A store writes its pending changes when it is flushed or destroyed, so
// many tests close a scope before they look at the file. The captured log is shared by all stores
// of the process, so it is cleared before its lines are counted.
class SettingsTest : public ::testing::Test {
  protected:
    SceneRunner runner;  // provides a temporary data folder
    fs::path file() const { return runner.dataDir() / "settings.json"; }
    fs::path bad() const { return runner.dataDir() / "settings.json.bad"; }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it.
    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    std::string onDisk(const fs::path& f) const { return readTextFile(f).value_or("<none>"); }
    static int linesAbout(const std::string& fragment) {
        int n = 0;
        // Each comparison adds 0 or 1, so a line counts once however often it holds the fragment.
        for (const LogLine& l : Log::captured()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }
};

// Runs `body` in a child process without root's right to read anything, so a mode-000 file is
// really unreadable; returns the child's exit status.
int asUnprivilegedChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Exit code 90 means that dropping the rights failed, and _exit keeps the child from
        // running the parent's exit handlers and destructors.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 99 stands for a child that did not exit normally, so a body should return neither 90 nor 99.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(SettingsTest, ValuesSurviveARestartAndTheFileIsReplacedWhole) {
    {
        SettingsStore s(file());
        EXPECT_FALSE(s.hasKey("LANGUAGE"));
        EXPECT_EQ(s.getInt("LANGUAGE", 1), 1);
        s.setInt("LANGUAGE", 3);
        // Nothing calls flush here: the end of the scope has to write both values.
        s.setFloat("SoundVolume", 0.25f);
    }
    SettingsStore again(file());
    EXPECT_EQ(again.getInt("LANGUAGE"), 3);
    EXPECT_FLOAT_EQ(again.getFloat("SoundVolume"), 0.25f);
    // Cutting 0.25 down to an integer would give 0, so the default of -1 shows that no conversion
    // took place.
    EXPECT_EQ(again.getInt("SoundVolume", -1), -1) << "a float is not read as an integer";
    again.deleteKey("LANGUAGE");
    ASSERT_TRUE(again.flush());
    EXPECT_FALSE(SettingsStore(file()).hasKey("LANGUAGE"));
    // Catches temporaries left by the writes; only the settings and the lock file may remain.
    for (const auto& e : fs::directory_iterator(runner.dataDir()))
        EXPECT_TRUE(e.path().filename() == "settings.json" ||
                    e.path().filename() == ".mindora.lock")
            << "left behind: " << e.path();
}

TEST_F(SettingsTest, ChangesReachTheFileAtTheEndOfTheFrameAsOneWrite) {
    SettingsStore& s = runner.world().settings();
    s.setInt("RATE_COUNT", 4);
    s.setInt("LANGUAGE", 2);
    s.setFloat("SoundVolume", 0.5f);
    EXPECT_EQ(s.getInt("RATE_COUNT"), 4) << "memory changes at once";
    EXPECT_FALSE(fs::exists(file())) << "no write on the frame thread per change";
    runner.frame();
    EXPECT_FALSE(s.dirty());
    const nlohmann::json doc = nlohmann::json::parse(onDisk(file()), nullptr, false);
    EXPECT_EQ(doc["RATE_COUNT"], 4);
    EXPECT_EQ(doc["LANGUAGE"], 2);

    // A scene change writes before the next scene is built; quitting writes what is left.
    SceneRegistry::add("SettingsProbe", [this](World&) {
        // Runs while the new scene is being built, so it sees the file as it is between the two
        // scenes. It captures the fixture, so the scene can be loaded only during this test.
        EXPECT_NE(onDisk(file()).find("\"DIFICULTAD\": 3"), std::string::npos);
    });
    s.setInt("DIFICULTAD", 3);
    runner.world().loadScene("SettingsProbe");
    // Carries out the load without running a frame, so the write at the end of a frame cannot be
    // what put the value on disk.
    runner.world().applyPendingLoad();
    {
        SettingsStore other(runner.dataDir() / "other.json");
        other.setInt("FIRST_TIME", 0);
    }
    EXPECT_NE(onDisk(runner.dataDir() / "other.json").find("\"FIRST_TIME\": 0"), std::string::npos);
}

TEST_F(SettingsTest, BadFilesKeepWhatCanBeReadAndAreSetAside) {
    // One damaged or odd file: its text, the integers that must survive, and whether the original
    // must be kept as settings.json.bad. Text that is not a sound JSON object is set aside; a
    // sound object with unusable values only loses those values.
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, int> kept;  // every other key reads as its default
        bool setAside;
    };
    // A number torn at the end of the text is dropped, since 12 may be the start of 120. In the
    // range case, 2.0 reads as 2, 2147483648 is one past the largest int, 18446744073709551614
    // would wrap to -2 if narrowed, and 1e40 is beyond a float.
    const Case cases[] = {
        {"trailing comma",
         R"({"LANGUAGE": 2, "DIFICULTAD": 3, "GDPR_ACCEPTED": 1,})",
         {{"LANGUAGE", 2}, {"DIFICULTAD", 3}, {"GDPR_ACCEPTED", 1}},
         true},
        {"bad UTF-8 byte",
         "{\"LANGUAGE\": 3, \"\xff\xfe\": 1, \"FIRST_TIME\": 0}",
         {{"LANGUAGE", 3}, {"FIRST_TIME", 0}},
         true},
        {"bad byte after a value",
         "{\"LANGUAGE\": 3\xff, \"DIFICULTAD\": 2}",
         {{"LANGUAGE", 3}, {"DIFICULTAD", 2}},
         true},
        {"torn in a key",
         R"({"LANGUAGE": 2, "DIFICULTAD": 3, "GDPR_ACC)",
         {{"LANGUAGE", 2}, {"DIFICULTAD", 3}},
         true},
        {"torn in a number",
         R"({"GDPR_ACCEPTED": 0, "RATE_COUNT": 12)",
         {{"GDPR_ACCEPTED", 0}},
         true},
        {"garbage", "\x01\x02 not json at all", {}, true},
        {"not an object", "[1, 2, 3]", {}, true},
        {"empty", "", {}, true},
        {"damaged, with a bad value",
         R"({"LANGUAGE": 99, "FIRST_TIME": 0,, )",
         {{"FIRST_TIME", 0}},
         true},
        {"values out of range or of the wrong type",
         R"({"LANGUAGE": 2.0, "DIFICULTAD": 99, "FIRST_TIME": 0, "GDPR_ACCEPTED": -7,
             "RATE_COUNT": 18446744073709551614, "SoundVolume": 1e40, "GAME8_PUZZLES": 2.5,
             "Other": 2147483648, "Name": "two", "Small": 7})",
         {{"LANGUAGE", 2}, {"FIRST_TIME", 0}, {"Small", 7}},
         false},
        {"voice switch and shown hands out of range",
         R"({"VOICE": 2, "HANDS_SHOWN": 4096, "FIRST_TIME": 1})",
         {{"FIRST_TIME", 1}},
         false},
    };
    const char* keys[] = {"LANGUAGE",      "DIFICULTAD",  "FIRST_TIME",    "RATE_COUNT",
                          "GDPR_ACCEPTED", "SoundVolume", "GAME8_PUZZLES", "Other",
                          "Name",          "Small",       "VOICE",         "HANDS_SHOWN"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy set aside by the previous case, so the check below speaks of this one
        // alone.
        fs::remove(bad());
        write(c.text);
        Log::clearCaptured();
        {
            SettingsStore s(file());
            EXPECT_TRUE(s.writesToFile());
            for (const char* k : keys) {
                auto it = c.kept.find(k);
                if (it != c.kept.end()) {
                    // No case keeps the value -100, so a lost key cannot pass by its default.
                    EXPECT_EQ(s.getInt(k, -100), it->second) << k;
                } else {
                    EXPECT_FALSE(s.hasKey(k)) << k;
                }
            }
            // Several bad values in one file still share a single line.
            EXPECT_EQ(linesAbout("settings.json"), 1) << "one log line";
            EXPECT_EQ(fs::exists(bad()), c.setAside);
            if (c.setAside) {
                EXPECT_EQ(onDisk(bad()), c.text) << "kept byte for byte";
            }
        }
        // The file is rewritten with what was kept; reading it again complains no more.
        Log::clearCaptured();
        // The first store is gone by now, and its end is what put the repaired file in place
        // without a call to flush.
        SettingsStore again(file());
        for (const auto& [k, v] : c.kept) EXPECT_EQ(again.getInt(k, -100), v) << k;
        EXPECT_EQ(linesAbout("settings.json"), 0);
    }
}

TEST_F(SettingsTest, WholeNumberFloatsAndNumbersAtTheEdgesOfTheirRanges) {
    // The two longest numbers are the ends of the int range, and a whole number given for the
    // volume is read as a float.
    write(R"({"LANGUAGE": 3.0, "DIFICULTAD": 1, "RATE_COUNT": 2147483647, "SoundVolume": 1,
              "GDPR_ACCEPTED": 2, "Neg": -2147483648})");
    SettingsStore s(file());
    EXPECT_EQ(s.getInt("LANGUAGE"), 3);
    EXPECT_EQ(s.getInt("DIFICULTAD"), 1);
    EXPECT_EQ(s.getInt("RATE_COUNT"), 2147483647);
    EXPECT_FLOAT_EQ(s.getFloat("SoundVolume"), 1.0f);
    EXPECT_EQ(s.getInt("GDPR_ACCEPTED"), 2);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(s.getInt("Neg"), -2147483647 - 1);
    EXPECT_FALSE(s.dirty()) << "a good file is not rewritten";
    Log::clearCaptured();
    // JSON has no way to write infinity; the store refuses it, keeps the earlier 1.0 and logs the
    // key.
    s.setFloat("SoundVolume", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(s.getFloat("SoundVolume"), 1.0f);
    EXPECT_TRUE(Log::contains("SoundVolume"));
}

TEST_F(SettingsTest, WhatIsNotAReadableFileIsNeverWrittenOver) {
    struct Case {
        const char* name;
        // Puts something other than a regular file at the settings path, which the loop has
        // emptied first.
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file()); }, "is a folder"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0); }, "FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file());
        c.make();
        Log::clearCaptured();
        {
            SettingsStore s(file());  // a FIFO must not block here
            EXPECT_FALSE(s.writesToFile());
            EXPECT_TRUE(Log::contains(c.says)) << c.name;
            EXPECT_EQ(linesAbout("settings.json"), 1);
            s.setInt("LANGUAGE", 2);
            EXPECT_EQ(s.getInt("LANGUAGE"), 2) << "the game goes on in memory";
            // Flush reports success although this store writes nothing, so true does not prove
            // that a file was written.
            EXPECT_TRUE(s.flush());
        }
        EXPECT_FALSE(fs::is_regular_file(file())) << "left as it was";
        EXPECT_FALSE(fs::exists(bad()));
    }

    // A file without read permission: the child cannot read it and so must not replace it.
    fs::remove_all(file());
    write(R"({"LANGUAGE": 3, "GDPR_ACCEPTED": 1})");
    fs::permissions(file(), fs::perms::none);
    // Lets the child, which may run as another user, work in the folder, so that it is the store's
    // decision and not the folder's rights that protects the file.
    fs::permissions(runner.dataDir(), fs::perms::all);
    const fs::path f = file();
    const int code = asUnprivilegedChild([&] {
        SettingsStore s(f);
        s.setInt("LANGUAGE", 2);
        s.flush();
        // 1 means the store still took the file as its own, 2 that it held back without logging
        // the reason.
        return s.writesToFile() ? 1 : Log::contains("Permission denied") ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    // The parent may not be root, and then needs its read right back for the comparison.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(onDisk(file()), R"({"LANGUAGE": 3, "GDPR_ACCEPTED": 1})");
}

TEST_F(SettingsTest, ASecondProcessOnTheFolderReadsButNeverWrites) {
    SettingsStore& owner = runner.world().settings();
    owner.setInt("GDPR_ACCEPTED", 1);
    owner.setInt("LANGUAGE", 2);
    // The file must hold these answers before the fork, as the child expects to read them at once.
    ASSERT_TRUE(owner.flush());
    const fs::path f = file();
    // The child reads the owner's file over and over while the owner keeps rewriting it: every
    // read is whole (never torn), and the child's own changes stay in its memory.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The fork copied the parent's captured lines; without this, an old one could satisfy the
        // check below.
        Log::clearCaptured();
        SettingsStore second(f);
        int code = 0;
        // The exit code tells which check failed: 1 for the role or the first value, 2 for the
        // missing log line, 3 for a read that was torn or changed.
        if (second.writesToFile() || second.getInt("GDPR_ACCEPTED") != 1) code = 1;
        if (!Log::contains("Another copy of the game")) code = 2;
        second.setInt("GDPR_ACCEPTED", 0);
        second.setInt("LANGUAGE", 3);
        second.flush();
        for (int i = 0; i < 300 && code == 0; ++i) {
            const auto text = readTextFile(f);
            // A file that cannot be read becomes empty text, which parses to a discarded value
            // instead of throwing, and so ends in code 3.
            const auto doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
            if (!doc.is_object() || doc["GDPR_ACCEPTED"] != 1) code = 3;
        }
        ::_exit(code);
    }
    for (int i = 0; i < 300; ++i) {
        // A new value each time gives every flush something to write.
        owner.setInt("RATE_COUNT", i);
        owner.flush();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto doc = nlohmann::json::parse(onDisk(file()), nullptr, false);
    EXPECT_EQ(doc["GDPR_ACCEPTED"], 1) << "the second copy lost nobody's answer";
    EXPECT_EQ(doc["LANGUAGE"], 2);
}

}  // namespace

namespace {

// Writers killed mid-write leave ".NAME.XXXXXX" temporaries beside every file the game keeps
// (the probe's 300 kills left 40 of the word-search save's); the folder's owner removes them all
// at start, and nothing else of the folder.
TEST_F(SettingsTest, TheOwnerRemovesEveryKilledWritersTemporaryAndNothingElse) {
    // A new folder that no store has opened, so the store below is the one to own and tidy it.
    const fs::path folder = runner.dataDir() / "other";
    // Its name has the form of a temporary, but it is a folder and must stay.
    fs::create_directories(folder / ".box.json.Fold3r");
    // The form is a dot, a name ending in .json or .jsonl, another dot, and six letters or digits.
    const std::vector<std::string> temporaries = {".save_data.json.Ab12Cd", ".settings.json.x9Y8z7",
                                                  ".analytics.jsonl.Q1w2E3", ".scores.json.000000"};
    // Near misses, each off by one trait: another extension (.log.jsonlx.abcdef), a short or
    // hyphenated ending (.save.json.ab), no leading dot (x.save.json.Ab12Cd), or no name before
    // the extension (.json.abcdef).
    const std::vector<std::string> kept = {
        ".bashrc.backup",      ".box.json.Fold3r",   ".mindora.lock",      ".notes.txt.abcdef",
        ".save_data.json.b-d", "save_data.json",     "save_data.json.bad", ".json.abcdef",
        ".save.json.ab",       "x.save.json.Ab12Cd", ".jsonl.abcdef",      ".log.jsonlx.abcdef",
    };
    for (const auto& name : temporaries) std::ofstream(folder / name) << "{";
    for (const auto& name : kept)
        if (!fs::exists(folder / name)) std::ofstream(folder / name) << "{}";
    {
        // Nothing is set in this store, so it must not create a settings.json either; the expected
        // list has none.
        SettingsStore store(folder / "settings.json");
        ASSERT_TRUE(store.writesToFile());
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
    // A directory is listed in no fixed order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

}  // namespace

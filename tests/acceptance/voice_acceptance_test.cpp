// Spoken words and the showing hand from the command line: the same scripted game of memory
// pairs played on a first play (the hand shows) and on a later one (no hand) ends the same, and
// with the build's voice bank its dump has the instruction at the start and praise at the win.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const json* findObject(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

struct Played {
    int code = -1;
    std::string output;
    json end;
};

// The memory-pairs script, every action `later` seconds later: its first click then lands
// while the hand shows, on the very card the hand points at.
fs::path delayedScript(const fs::path& dir, double later) {
    std::ifstream in(GAME5_SCRIPT);
    const fs::path out = dir / "delayed.script";
    std::ofstream script(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        script << std::stod(line.substr(0, space)) + later << line.substr(space) << '\n';
    }
    return out;
}

Played play(const fs::path& dir, const std::string& settings, int language) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (!settings.empty()) std::ofstream(dir / "data" / "settings.json") << settings;
    const std::string cmd = "cd '" + dir.string() + "' && '" MINDORA_BINARY
                            "' --headless --scene Game5_Memory --difficulty 1 --seed 11"
                            " --language " + std::to_string(language) +
                            " --data-dir data --script '" + delayedScript(dir, 1.5).string() +
                            "' --dump end.json 2>&1";
    const test_support::CommandRun run = test_support::runCommand(cmd);
    return {run.code, run.output, test_support::readJson(dir / "won.json")};
}

// The dump without what the hand and the words add: the hand's own canvas, the spoken lines.
json withoutHandAndVoice(json d) {
    json objects = json::array();
    for (const json& o : d["objects"])
        if (!o["path"].get<std::string>().starts_with("ShowingHand")) objects.push_back(o);
    json sounds = json::array();
    for (const json& s : d["sounds"])
        if (!s["clip"].get<std::string>().starts_with("voice/")) sounds.push_back(s);
    d["objects"] = objects;
    d["sounds"] = sounds;
    d["settings"].erase("HANDS_SHOWN");
    d.erase("log");
    return d;
}

bool hasBank(const char* language) {
    return fs::exists(fs::path(MINDORA_BINARY).parent_path().parent_path() / "assets" / "voice" /
                      language / "index.tsv");
}

TEST(VoiceAcceptance, AScriptedWinPlaysTheSameWithAndWithoutTheHand) {
    const fs::path base = fs::temp_directory_path() / ("mindora-voice-" + std::to_string(::getpid()));
    const Played first = play(base / "first", "", 2);
    const Played later = play(base / "later", R"({"HANDS_SHOWN": 4095})", 2);
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_EQ(later.code, 0) << later.output;
    ASSERT_FALSE(first.end.is_discarded());
    const json* hand = findObject(first.end, "ShowingHand");
    ASSERT_NE(hand, nullptr) << "a first play shows the hand";
    EXPECT_EQ((*hand)["dismissed"], true) << "the script's first click sent it away";
    EXPECT_EQ(first.output.find("lands on"), std::string::npos) << "the hand took a click";
    EXPECT_EQ(findObject(later.end, "ShowingHand"), nullptr);
    EXPECT_EQ(withoutHandAndVoice(first.end), withoutHandAndVoice(later.end));

    if (!hasBank("es")) GTEST_SKIP() << "built without espeak-ng: no voice bank";
    const json& sounds = first.end["sounds"];
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0]["clip"], "voice/es/game5") << "the instruction first, in Spanish";
    EXPECT_LT(sounds[0]["time"].get<double>(), 0.1);
    bool praised = false;
    for (const json& s : sounds) praised |= s["clip"].get<std::string>().starts_with("voice/es/praise");
    EXPECT_TRUE(praised);
    fs::remove_all(base);
}

TEST(VoiceAcceptance, TheVoiceSwitchStoredOffKeepsTheGameQuiet) {
    const fs::path dir =
        fs::temp_directory_path() / ("mindora-voice-off-" + std::to_string(::getpid()));
    const Played off = play(dir, R"({"VOICE": 0})", 1);
    ASSERT_EQ(off.code, 0) << off.output;
    for (const json& s : off.end["sounds"])
        EXPECT_FALSE(s["clip"].get<std::string>().starts_with("voice/")) << s["clip"];
    EXPECT_EQ(off.end["settings"]["VOICE"], 0);
    fs::remove_all(dir);
}

}  // namespace

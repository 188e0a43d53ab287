// Spoken lines: one at a time, the music turned down under them, a line that waits for the one
// speaking, lines that end with their scene; and the voice bank's index read from its folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

AudioClip line(const std::string& name, double seconds) {
    return AudioClip(name, 22050, std::vector<int16_t>(static_cast<size_t>(seconds * 22050), 1000));
}

struct Speech : ::testing::Test {
    ManualClock clock{0};
    World world{World::Options{1, {}, &clock}};
    AudioSystem audio;  // records
    RecordingAudioBackend& rec = *audio.recorder();
    AudioClip music{"tune", 22050, std::vector<int16_t>(22050, 500)};
    int musicVoice = -1;

    void SetUp() override {
        SoundEvent e{"tune", 1.0f, 0.5f, 0, "Music", true};
        musicVoice = audio.backend().startVoice(e, music);
    }
    // Said at the game's time `at`, which is the clock's too unless the frames lag behind.
    void say(const std::string& name, double seconds, double at, bool after = false,
             bool crosses = false) {
        SoundEvent e{name, 1.0f, 1.0f, at, "Voice", false};
        e.ambient = true;
        audio.say({line(name, seconds), e, after, crosses, clock.nowMilliseconds() / 1000});
    }
    // One frame of `dt` seconds on the game's time and `wall` on the clock.
    void step(double dt, double wall = -1) {
        clock.advance((wall < 0 ? dt : wall) * 1000);
        world.frame(dt);
        audio.layout(world);
    }
    float musicVolume() const { return rec.voices()[static_cast<size_t>(musicVoice)].volume; }
};

}  // namespace

TEST_F(Speech, ALineTurnsTheMusicDownUntilItEndsAndANewLineStopsTheOld) {
    say("voice/en/game5", 1.0, 0);
    EXPECT_EQ(audio.speaking(), "voice/en/game5");
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f * audio.duckLevel);
    // The music's source changes its volume meanwhile: it stays turned down, from the new level.
    audio.backend().setVoiceVolume(musicVoice, 0.8f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.8f * audio.duckLevel);

    step(0.4);
    say("voice/en/praise1", 1.0, 0.4);  // cuts the first
    ASSERT_EQ(rec.voices().size(), 3u);
    EXPECT_FALSE(rec.voices()[1].playing) << "two lines over each other";
    EXPECT_TRUE(rec.voices()[2].playing);

    step(0.6);  // 1.0 s: the second line still speaks (it started at 0.4)
    EXPECT_EQ(audio.speaking(), "voice/en/praise1");
    // Slow frames hold the game's time back (0.1 s a frame at most); the line ends with its
    // sound, on the clock.
    step(0.1, 0.5);
    EXPECT_EQ(audio.speaking(), "");
    EXPECT_FLOAT_EQ(musicVolume(), 0.8f) << "the music comes back when the line is over";
    EXPECT_TRUE(rec.voices()[static_cast<size_t>(musicVoice)].playing);
    // Lines the game starts by itself are told apart from answers to a tap.
    EXPECT_EQ(audio.ambientStarted(), 2u);
    EXPECT_EQ(audio.soundsStarted(), 2u) << "the looping music is no start";
}

TEST_F(Speech, AnInstructionWaitsForTheNameThatCrossedIntoItsScene) {
    say("voice/en/name5", 0.6, 0, false, true);
    audio.sceneUnloaded(world);  // the menu goes, the game comes: the name goes on
    EXPECT_EQ(audio.speaking(), "voice/en/name5");
    step(0.02);
    say("voice/en/game5", 1.2, 0.02, true);
    EXPECT_EQ(rec.count("voice/en/game5"), 0) << "it must not cut the name";
    step(0.28);
    EXPECT_EQ(rec.count("voice/en/game5"), 0);
    step(0.35);
    ASSERT_EQ(rec.count("voice/en/game5"), 1);
    EXPECT_NEAR(rec.played().back().time, 0.65, 1e-9) << "stamped when it really started";
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f * audio.duckLevel);

    // The next scene change ends it (the child went home mid-sentence), and a waiting line too.
    step(0.05);
    say("voice/en/game12b", 1.0, 0.7, true);
    audio.sceneUnloaded(world);
    EXPECT_EQ(audio.speaking(), "");
    EXPECT_FALSE(rec.voices().back().playing);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
    step(3);
    EXPECT_EQ(rec.count("voice/en/game12b"), 0);
}

TEST(VoiceBank, TheIndexNamesEachLineItsFileAndLengthAndBadRowsAreLeftOut) {
    Log::setQuiet(true);
    Log::clearCaptured();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("mindora-voice-bank-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "es");
    std::filesystem::create_directories(dir / "secret");
    std::ofstream(dir / "es" / "game5.ogg") << "OggS....";
    std::ofstream(dir / "es" / "praise1.wav") << "RIFF....";
    std::ofstream(dir / "secret" / "x.ogg") << "OggS";
    std::ofstream(dir / "es" / "index.tsv")
        << "game5\tgame5.ogg\t1.650\n"
           "praise1\tpraise1.wav\t0.9\n"
           "escape\t../secret/x.ogg\t1.0\n"   // outside the folder
           "hidden\t.index\t1.0\n"            // not a line's file
           "missing\tnone.ogg\t1.0\n"         // no such file
           "forever\tgame5.ogg\t3600\n"       // not a line's length
           "torn\tgame5.ogg\n"                // cut short
           "\n";
    SoundBank bank("");
    bank.setVoiceFolder(dir);
    const AudioClip* five = bank.voiceLine("es", "game5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->name(), "voice/es/game5");
    EXPECT_EQ(five->file(), (dir / "es" / "game5.ogg").string());
    EXPECT_NEAR(five->length(), 1.65, 1e-3);
    ASSERT_NE(bank.voiceLine("es", "praise1"), nullptr);
    for (const char* id : {"escape", "hidden", "missing", "forever", "torn", "nothing"})
        EXPECT_EQ(bank.voiceLine("es", id), nullptr) << id;
    EXPECT_EQ(bank.voiceBankBytes("es"), 16u);
    EXPECT_TRUE(Log::contains("../secret/x.ogg"));
    EXPECT_TRUE(Log::contains("none.ogg"));

    // A language without a bank says nothing, with one line however often it is asked.
    Log::clearCaptured();
    EXPECT_EQ(bank.voiceLine("pt", "game5"), nullptr);
    EXPECT_EQ(bank.voiceLine("pt", "game6"), nullptr);
    EXPECT_EQ(bank.voiceBankBytes("pt"), 0u);

    // A bank that arrives later is read once the bank is told, and the other languages stay.
    std::filesystem::create_directories(dir / "pt");
    std::ofstream(dir / "pt" / "game5.ogg") << "OggS";
    std::ofstream(dir / "pt" / "index.tsv") << "game5\tgame5.ogg\t1.8\n";
    EXPECT_EQ(bank.voiceLine("pt", "game5"), nullptr);
    bank.voiceBankChanged("pt");
    ASSERT_NE(bank.voiceLine("pt", "game5"), nullptr);
    EXPECT_EQ(bank.voiceLine("pt", "game5")->name(), "voice/pt/game5");
    EXPECT_EQ(bank.voiceLine("es", "game5"), five);
    std::filesystem::remove_all(dir);
    Log::setQuiet(false);
}

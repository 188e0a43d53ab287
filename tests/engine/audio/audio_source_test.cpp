// AudioSource in headless scenes: what is played, at which volume and when, reaches the
// recording backend; loops follow the source's volume and stop with its object.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

// Plays its clip once on the first frame, at a designer-set volume, like the games' controllers.
class Ticker : public Component {
  public:
    AudioClip sound;
    float oneShotVolume = 1;
    void start() override {
        object().getComponent<AudioSource>()->playOneShot(sound, oneShotVolume);
    }
};

void buildTickScene(World& w) {
    SceneObject* game = w.createObject("Game");
    SceneObject* ctrl = w.createObject("Controller", game);
    ctrl->addComponent<AudioSource>();
    Ticker* t = ctrl->addComponent<Ticker>();
    t->sound = SoundBank::global().clip("tick");
    t->oneShotVolume = 0.05f;
}

}  // namespace

TEST(AudioSource, HeadlessSceneRecordsAClipPlayedAtFivePercent) {
    SceneRegistry::add("AudioTick", buildTickScene);
    SceneRunner runner;
    RecordingAudioBackend* rec = AudioSystem::installRecorder(runner.world());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(runner.world().system<AudioSystem>()->recorder(), rec);
    ASSERT_TRUE(runner.load("AudioTick"));
    runner.frames(3);

    ASSERT_EQ(rec->played().size(), 1u);
    const SoundEvent& e = rec->played()[0];
    EXPECT_EQ(e.clip, "tick");
    EXPECT_EQ(e.volume, 0.05f);
    EXPECT_EQ(e.sourceVolume, 1.0f);
    EXPECT_EQ(e.source, "Game/Controller");
    EXPECT_FALSE(e.loop);
    EXPECT_NEAR(e.time, runner.dt(), 1e-9);  // the first frame
    EXPECT_EQ(rec->count("tick"), 1);

    // A muted source (the sound toggle sets its volume to 0) still asks, at no volume.
    runner.find("Game/Controller")->getComponent<AudioSource>()->volume = 0;
    runner.find("Game/Controller")
        ->getComponent<AudioSource>()
        ->playOneShot(SoundBank::global().clip("tick"));
    EXPECT_EQ(rec->played().back().effectiveVolume(), 0.0f);
    // Reinstalling keeps the world's one system.
    EXPECT_EQ(AudioSystem::installRecorder(runner.world()), rec);
}

TEST(AudioSource, WithoutAnAudioSystemSoundsAreSkippedAndTheSceneRuns) {
    SceneRegistry::add("AudioTickSilent", buildTickScene);
    SceneRunner runner;
    ASSERT_TRUE(runner.load("AudioTickSilent"));
    runner.frames(2);
    EXPECT_EQ(runner.world().system<AudioSystem>(), nullptr);
    AudioSource* src = runner.find("Game/Controller")->getComponent<AudioSource>();
    src->playOneShot(AudioClip{}, 1);  // an unset clip field
    src->clip = SoundBank::global().clip("tune");
    src->play();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, LoopFollowsVolumeStopsWithItsObjectAndCopiesDoNotShareIt) {
    SceneRegistry::add("AudioMusic", [](World& w) {
        SceneObject* music = w.createObject("Music");
        auto* src = music->addComponent<AudioSource>();
        src->clip = SoundBank::global().clip("tune");
        src->loop = true;
        src->playOnAwake = true;
        src->volume = 0.8f;
    });
    SceneRunner runner;
    RecordingAudioBackend* rec = AudioSystem::installRecorder(runner.world());
    ASSERT_TRUE(runner.load("AudioMusic"));
    SceneObject* music = runner.find("Music");
    AudioSource* src = music->getComponent<AudioSource>();
    ASSERT_EQ(rec->voices().size(), 1u);
    EXPECT_TRUE(rec->voices()[0].event.loop);
    EXPECT_FLOAT_EQ(rec->voices()[0].volume, 0.8f);

    runner.seconds(20);  // longer than the clip: a loop keeps playing
    EXPECT_TRUE(src->isPlaying());
    src->volume = 0;
    runner.frame();
    EXPECT_FLOAT_EQ(rec->voices()[0].volume, 0.0f);

    // A copy carries the settings; being created wakes it, so it plays a voice of its own.
    SceneObject* copy = runner.world().instantiate(*music);
    EXPECT_EQ(rec->voices().size(), 2u);
    copy->getComponent<AudioSource>()->stop();
    EXPECT_FALSE(rec->voices()[1].playing);
    EXPECT_TRUE(rec->voices()[0].playing);

    music->setActive(false);
    EXPECT_FALSE(rec->voices()[0].playing);
    EXPECT_FALSE(src->isPlaying());

    // A clip played without loop ends by itself.
    music->setActive(true);
    src->loop = false;
    src->clip = SoundBank::global().clip("pop");
    src->play();
    EXPECT_TRUE(src->isPlaying());
    runner.seconds(0.5);
    EXPECT_FALSE(src->isPlaying());
}

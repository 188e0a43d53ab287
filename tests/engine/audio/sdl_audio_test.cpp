// The SDL backend without a sound device: one log line, then silence, and the game goes on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_audio.h"

using namespace engine;

// Asks for two backends under a driver name SDL does not have, then uses the first like a working
// one. The variable is set before either is created, since the driver is chosen from the
// environment.
TEST(SdlAudio, MissingDeviceIsLoggedOnceAndPlaysSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::setQuiet(true);
    Log::clearCaptured();
    auto first = platform::sdl::createAudioBackend();
    auto second = platform::sdl::createAudioBackend();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(second.get()), nullptr);
    // Two creations but a single captured line, so the once-only rule spans backends.
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].text.find("no sound device"), std::string::npos);

    SoundEvent e{"tap", 1, 1, 0, "Menu", false};
    first->playOneShot(e, SoundBank::global().clip("tap"));
    // No voice starts, so the caller gets -1 instead of an index.
    EXPECT_EQ(first->startVoice(e, SoundBank::global().clip("tune")), -1);
    first->stopAll();
    Log::setQuiet(false);
}

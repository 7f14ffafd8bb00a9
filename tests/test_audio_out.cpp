#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"

// The audio device plays one engine's mixer at a time: a best run's playback takes it over and
// gives it back without closing it. The tests run with SDL's dummy audio driver.
TEST(AudioOut, HandsTheDeviceToAnotherEnginesMixerAndBackWithoutClosingIt) {
    engine::Engine game(FC_CONTENT_DIR);
    std::string error;
    auto out = engine::AudioOut::open(game, error);
    if (!out) GTEST_SKIP() << "no audio device: " << error;
    EXPECT_TRUE(game.audioDeviceAttached);
    EXPECT_EQ(&out->mixer(), &game.mixer());
    {
        engine::Engine playback(FC_CONTENT_DIR);
        out->playFrom(playback);
        // The waiting game's mixer follows its own steps again; the device pulls the other's.
        EXPECT_FALSE(game.audioDeviceAttached);
        EXPECT_TRUE(playback.audioDeviceAttached);
        EXPECT_EQ(&out->mixer(), &playback.mixer());
        out->playFrom(game);  // before the playback's engine ends
        EXPECT_FALSE(playback.audioDeviceAttached);
    }
    EXPECT_TRUE(game.audioDeviceAttached);
    EXPECT_EQ(&out->mixer(), &game.mixer());
    out.reset();
    EXPECT_FALSE(game.audioDeviceAttached);
}

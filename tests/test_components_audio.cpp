#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"

namespace {

std::shared_ptr<const engine::AudioClip> clipOf(double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), engine::toSample(0.25f));
    return c;
}

// Sources on one object of a headless engine: the mixer runs on simulated time.
struct Sources {
    engine::Engine e{FC_CONTENT_DIR};
    engine::GameObject& o = e.CreateObject("Sound");
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) e.step(0.01);
    }
};

TEST(ComponentsAudio, SourcesAreListedInTheOrderTheyWereAdded) {
    Sources s;
    auto& a = s.o.AddComponent<engine::AudioSource>();
    auto& b = s.o.AddComponent<engine::AudioSource>();
    auto list = s.o.GetComponents<engine::AudioSource>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &b);
}

TEST(ComponentsAudio, PlayRestartsFromTheBeginningAndStopStops) {
    Sources s;
    auto& a = s.o.AddComponent<engine::AudioSource>();
    a.setClip(clipOf(1.0));
    a.Play();
    s.run(0.6);
    EXPECT_TRUE(a.isPlaying());
    a.Play();  // from the start again: 0.6 s more is not the end
    s.run(0.6);
    EXPECT_TRUE(a.isPlaying());
    s.run(0.5);
    EXPECT_FALSE(a.isPlaying());
    a.Play();
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
}

TEST(ComponentsAudio, LoopSetAfterTheStartTakesEffect) {
    Sources s;
    auto& a = s.o.AddComponent<engine::AudioSource>();
    a.setClip(clipOf(0.5));
    a.Play();
    s.run(0.2);
    a.setLoop(true);
    s.run(2.0);
    EXPECT_TRUE(a.isPlaying());
    a.setLoop(false);
    s.run(0.6);
    EXPECT_FALSE(a.isPlaying());
}

TEST(ComponentsAudio, MuteKeepsThePosition) {
    Sources s;
    auto& a = s.o.AddComponent<engine::AudioSource>();
    a.setClip(clipOf(1.0));
    a.Play();
    s.run(0.3);
    a.setMute(true);
    s.run(0.3);
    a.setMute(false);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(static_cast<double>(s.e.mixer().position(1)), 600, 20);
    s.run(0.5);
    EXPECT_FALSE(a.isPlaying());  // the muted time counted
}

TEST(ComponentsAudio, PlayOnAwakePlaysWhenTheObjectFirstShows) {
    Sources s;
    s.o.SetActive(false);
    auto& a = s.o.AddComponent<engine::AudioSource>();
    a.setClip(clipOf(1.0));
    EXPECT_FALSE(a.isPlaying());
    s.o.SetActive(true);
    EXPECT_TRUE(a.isPlaying());
}

TEST(ComponentsAudio, ADestroyedSourceFallsSilent) {
    Sources s;
    auto& a = s.o.AddComponent<engine::AudioSource>();
    a.setClip(clipOf(1.0));
    a.Play();
    s.e.Destroy(s.o);
    s.run(0.01);
    EXPECT_FALSE(s.e.mixer().isPlaying(1));
}

}  // namespace

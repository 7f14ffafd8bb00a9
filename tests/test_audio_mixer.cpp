#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"

namespace {

using engine::AudioClip;
using engine::Mixer;

constexpr int kRate = 1000;  // a small rate keeps positions easy to read

std::shared_ptr<const AudioClip> constantClip(float value, int samples, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<std::size_t>(samples), engine::toSample(value));
    return clip;
}

struct OneVoice {
    Mixer mixer;
    int voice = mixer.addVoice();
    explicit OneVoice(std::shared_ptr<const AudioClip> clip) { mixer.setClip(voice, clip); }
};

std::vector<float> mixFrames(Mixer& mixer, int frames, int rate = kRate) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames), -7.0f);
    mixer.mix(out.data(), frames, rate);
    return out;
}

TEST(AudioMixer, PlayRestartsAPlayingVoiceFromTheStart) {
    OneVoice v(constantClip(0.5f, 1000));
    v.mixer.play(v.voice);
    v.mixer.advance(0.4);
    EXPECT_EQ(v.mixer.position(v.voice), 400);
    v.mixer.play(v.voice);
    EXPECT_TRUE(v.mixer.isPlaying(v.voice));
    EXPECT_EQ(v.mixer.position(v.voice), 0);
}

TEST(AudioMixer, ClipEndingWithoutLoopStopsAndRewinds) {
    OneVoice v(constantClip(0.5f, 100));
    v.mixer.play(v.voice);
    const std::vector<float> out = mixFrames(v.mixer, 150);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 149 + 1], 0.0f);
    EXPECT_FALSE(v.mixer.isPlaying(v.voice));
    EXPECT_EQ(v.mixer.position(v.voice), 0);
}

// The loop flag is read at the clip's end, so changing it while playing takes effect.
TEST(AudioMixer, LoopFlagChangedWhilePlaying) {
    struct Case {
        bool loopAtStart, loopAfter;
        double after;  // seconds played once the flag is changed at 0.5 s of a 1 s clip
        bool playing;
        long long position;
    };
    const Case cases[] = {
        {false, true, 0.75, true, 250},  // switched on: wraps round
        {true, false, 0.6, false, 0},    // switched off: stops at the end
        {true, true, 1.75, true, 250},   // stays on: keeps wrapping
        {false, false, 0.6, false, 0},   // stays off
    };
    for (const Case& c : cases) {
        OneVoice v(constantClip(0.5f, 1000));
        v.mixer.setLoop(v.voice, c.loopAtStart);
        v.mixer.play(v.voice);
        v.mixer.advance(0.5);
        v.mixer.setLoop(v.voice, c.loopAfter);
        v.mixer.advance(c.after);
        EXPECT_EQ(v.mixer.isPlaying(v.voice), c.playing) << c.loopAtStart << c.loopAfter;
        EXPECT_EQ(v.mixer.position(v.voice), c.position) << c.loopAtStart << c.loopAfter;
    }
}

TEST(AudioMixer, LoopingVoiceWrapsInTheMix) {
    OneVoice v(constantClip(0.5f, 100));
    v.mixer.setLoop(v.voice, true);
    v.mixer.play(v.voice);
    const std::vector<float> out = mixFrames(v.mixer, 250);
    EXPECT_FLOAT_EQ(out[2 * 249], 0.5f);
    EXPECT_TRUE(v.mixer.isPlaying(v.voice));
    EXPECT_EQ(v.mixer.position(v.voice), 50);
}

TEST(AudioMixer, MutedVoiceKeepsItsPositionAndAddsSilence) {
    OneVoice v(constantClip(0.5f, 1000));
    v.mixer.play(v.voice);
    v.mixer.setMute(v.voice, true);
    const std::vector<float> muted = mixFrames(v.mixer, 300);
    for (float s : muted) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(v.mixer.position(v.voice), 300);
    v.mixer.advance(0.2);
    EXPECT_EQ(v.mixer.position(v.voice), 500);
    v.mixer.setMute(v.voice, false);
    EXPECT_FLOAT_EQ(mixFrames(v.mixer, 1)[0], 0.5f);
    EXPECT_EQ(v.mixer.position(v.voice), 501);
}

TEST(AudioMixer, StopSilencesAndRewinds) {
    OneVoice v(constantClip(0.5f, 1000));
    v.mixer.play(v.voice);
    v.mixer.advance(0.3);
    v.mixer.stop(v.voice);
    EXPECT_FALSE(v.mixer.isPlaying(v.voice));
    EXPECT_EQ(v.mixer.position(v.voice), 0);
    EXPECT_EQ(mixFrames(v.mixer, 10)[0], 0.0f);
    v.mixer.advance(0.3);
    EXPECT_EQ(v.mixer.position(v.voice), 0);
}

TEST(AudioMixer, ResamplesLinearlyToTheOutputRate) {
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = kRate;
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(static_cast<std::int16_t>(i * 128));
    OneVoice v(ramp);
    v.mixer.play(v.voice);
    const std::vector<float> out = mixFrames(v.mixer, 100, 2 * kRate);
    EXPECT_FLOAT_EQ(out[2 * 10], 5.0f / 256.0f);  // sample i is i/256 of full scale
    EXPECT_FLOAT_EQ(out[2 * 11], 5.5f / 256.0f);
    EXPECT_FLOAT_EQ(out[2 * 11 + 1], out[2 * 11]);
    EXPECT_EQ(v.mixer.position(v.voice), 50);
}

TEST(AudioMixer, VolumeScalesAndLoudSumsStayBelowFullScale) {
    Mixer mixer;
    auto loud = constantClip(0.9f, 100);
    std::vector<int> voices;
    for (int i = 0; i < 11; ++i) {
        voices.push_back(mixer.addVoice());
        mixer.setClip(voices.back(), loud);
        mixer.play(voices.back());
    }
    const float sum = mixFrames(mixer, 1)[0];
    EXPECT_LT(sum, 1.0f);
    EXPECT_GT(sum, 0.95f);
    for (int id : voices) mixer.setVolume(id, 0.05f);
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 11 * loud->level(0) * 0.05f, 1e-5);  // 0.9 in 16 bits
}

TEST(AudioMixer, UnknownRemovedAndEmptyVoicesAreHarmless) {
    Mixer mixer;
    const int empty = mixer.addVoice();
    mixer.play(empty);
    EXPECT_FALSE(mixer.isPlaying(empty));
    const int removed = mixer.addVoice();
    mixer.setClip(removed, constantClip(0.5f, 100));
    mixer.play(removed);
    mixer.removeVoice(removed);
    for (int id : {removed, 12345}) {
        mixer.play(id);
        mixer.setLoop(id, true);
        EXPECT_FALSE(mixer.isPlaying(id));
        EXPECT_EQ(mixer.position(id), 0);
    }
    EXPECT_EQ(mixFrames(mixer, 4)[0], 0.0f);
}

TEST(AudioMixer, NoTimeAndBackwardTimeLeaveVoicesWhereTheyAre) {
    OneVoice v(constantClip(0.5f, 1000));
    v.mixer.play(v.voice);
    v.mixer.advance(0.25);
    v.mixer.setMute(v.voice, true);
    v.mixer.advance(-1.0);
    float untouched = 3.0f;
    v.mixer.mix(&untouched, 0, kRate);
    v.mixer.mix(&untouched, -5, kRate);
    EXPECT_EQ(untouched, 3.0f);
    EXPECT_EQ(v.mixer.position(v.voice), 250);
    EXPECT_TRUE(v.mixer.isPlaying(v.voice));
}

// The device thread mixes while the main thread drives voices.
TEST(AudioMixer, MixOnAnotherThreadWhileVoicesChange) {
    Mixer mixer;
    const int voice = mixer.addVoice();
    auto a = constantClip(0.25f, 50);
    auto b = constantClip(0.5f, 70);
    std::thread device([&mixer] {
        std::vector<float> out(64);
        for (int i = 0; i < 2000; ++i) mixer.mix(out.data(), 32, 44100);
    });
    for (int i = 0; i < 2000; ++i) {
        mixer.setClip(voice, i % 2 ? a : b);
        mixer.setLoop(voice, i % 3 == 0);
        mixer.play(voice);
    }
    device.join();
    EXPECT_LT(mixer.position(voice), 70);  // whichever clip it ended on, it is inside it
}

}  // namespace

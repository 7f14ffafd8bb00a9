#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// What a host that plays the clips itself follows: only voices that sound now, each with the
// clip, position, gain and loop it should have, and a new start count for every play().
TEST(AudioMixer, SoundingListsTheVoicesAHostShouldPlay) {
    Mixer mixer;
    auto waitingClip = std::make_shared<AudioClip>();
    waitingClip->ready = engine::ReadyFlag(false);
    const auto clip = constantClip(0.5f, 1000);
    struct Case {
        const char* what;
        std::shared_ptr<const AudioClip> clip;
        bool play, mute, loop, listed;
    };
    const Case cases[] = {
        {"playing", clip, true, false, false, true},
        {"muted: silent but moving", clip, true, true, false, true},
        {"looping", clip, true, false, true, true},
        {"never played", clip, false, false, false, false},
        {"waiting for its clip", waitingClip, true, false, false, false},
        {"an empty clip", constantClip(0.5f, 0), true, false, false, false},
    };
    std::vector<int> voices;
    for (const Case& c : cases) {
        const int v = mixer.addVoice();
        voices.push_back(v);
        mixer.setClip(v, c.clip);
        mixer.setVolume(v, 0.25f);
        mixer.setMute(v, c.mute);
        mixer.setLoop(v, c.loop);
        if (c.play) mixer.play(v);
    }
    mixer.advance(0.3);
    std::vector<Mixer::Sounding> now = mixer.sounding();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto it = std::find_if(now.begin(), now.end(),
                               [&](const Mixer::Sounding& s) { return s.voice == voices[i]; });
        ASSERT_EQ(it != now.end(), c.listed) << c.what;
        if (!c.listed) continue;
        EXPECT_EQ(it->clip, c.clip) << c.what;
        EXPECT_DOUBLE_EQ(it->seconds, 0.3) << c.what;
        EXPECT_FLOAT_EQ(it->gain, c.mute ? 0.0f : 0.25f) << c.what;
        EXPECT_EQ(it->loop, c.loop) << c.what;
    }
    const unsigned starts = now.front().starts;
    mixer.play(voices[0]);
    EXPECT_NE(mixer.sounding().front().starts, starts) << "a replay is a fresh start";
    EXPECT_DOUBLE_EQ(mixer.sounding().front().seconds, 0);
    mixer.advance(0.8);  // past the end of the one-shot voices that were not replayed
    now = mixer.sounding();
    ASSERT_EQ(now.size(), 2u) << "a muted voice reaches its end too";
    EXPECT_EQ(now[0].voice, voices[0]);
    EXPECT_NEAR(now[0].seconds, 0.8, 1e-9);
    EXPECT_EQ(now[1].voice, voices[2]);
    EXPECT_NEAR(now[1].seconds, 0.1, 1e-9) << "the loop wrapped";
    mixer.stop(voices[0]);
    EXPECT_EQ(mixer.sounding().size(), 1u);
}

}  // namespace

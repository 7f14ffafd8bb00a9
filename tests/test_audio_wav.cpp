/*
 * Checks that a clip survives being written and read back, that stereo turns into mono, and that
 * broken input is refused with a message saying what is wrong. Input for the decoder is built in
 * memory from little-endian fields, so a case can spoil one header value and keep the rest
 * consistent. The round trip and the missing file go through paths in the temporary folder
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/audio/Wav.h"

namespace {

using engine::AudioClip;

// Low byte first, as WAV stores its numbers: le(1000, 2) is 0x03E8 and gives the bytes E8 03. Up
// to 4 bytes, the width of v.
std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A WAV with the given fmt fields and raw data bytes.
std::string wavBytes(int format, int channels, int rate, int bits, const std::string& data) {
    const std::string fmt = le(static_cast<std::uint32_t>(format), 2) + le(channels, 2) +
                            le(rate, 4) + le(rate * channels * bits / 8, 4) +
                            le(channels * bits / 8, 2) + le(bits, 2);
    // The fmt fields add up to 16 bytes, so the samples start at byte 44. The size after "RIFF"
    // counts what follows it: 36 bytes plus the data.
    const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(data.size(), 4) + data;
    return "RIFF" + le(body.size(), 4) + body;
}

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "fc_audio_" + name;
}

TEST(AudioWav, RoundTripKeepsRateAndSamples) {
    AudioClip clip;
    clip.sampleRate = 22050;
    std::vector<float> levels;
    // From -500/501 to 500/501: inside full scale, so clamping touches just the value added after
    // the loop.
    for (int i = 0; i < 1001; ++i) levels.push_back(static_cast<float>(i - 500) / 501.0f);
    levels.push_back(1.5f);  // beyond full scale: clamped
    clip.setLevels(levels);
    const std::string path = tempPath("roundtrip.wav");
    ASSERT_TRUE(engine::writeWav(path, clip).ok);

    AudioClip back;
    const engine::WavResult read = engine::readWav(path, back);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(back.name, "fc_audio_roundtrip");
    EXPECT_EQ(back.sampleRate, 22050);
    ASSERT_EQ(back.samples.size(), clip.samples.size());
    // Stops before the last sample, which went in as 1.5 and comes back near 1. The tolerance is
    // two 16-bit steps, 2/32768.
    for (std::size_t i = 0; i + 1 < clip.samples.size(); ++i) {
        ASSERT_NEAR(back.level(i), levels[i], 1.0 / 16384) << i;
    }
    EXPECT_NEAR(back.level(back.samples.size() - 1), 1.0f, 1.0 / 16384);
    std::remove(path.c_str());
}

TEST(AudioWav, StereoIsMixedDownToMono) {
    // Two left/right frames: (16384 + 0) / 2 / 32768 = 0.25, then -16384 on both sides for -0.5.
    const std::string data = le(16384, 2) + le(0, 2) + le(static_cast<std::uint16_t>(-16384), 2) +
                             le(static_cast<std::uint16_t>(-16384), 2);
    AudioClip clip;
    const engine::WavResult r = engine::decodeWav(wavBytes(1, 2, 8000, 16, data), "two.wav", clip);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(clip.name, "two");
    EXPECT_EQ(clip.sampleRate, 8000);
    ASSERT_EQ(clip.samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip.level(0), 0.25f);
    EXPECT_FLOAT_EQ(clip.level(1), -0.5f);
}

TEST(AudioWav, BadFilesGiveAnErrorNamingFileAndProblem) {
    const std::string pcm = le(1000, 2) + le(2000, 2);
    const std::string good = wavBytes(1, 1, 8000, 16, pcm);
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    };
    // "cut off" still claims 4 data bytes but holds 2; "no data" ends at byte 36, right behind the
    // fmt chunk.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"text", "hello, this is not audio at all", "not a RIFF/WAVE file"},
        {"24-bit", wavBytes(1, 1, 8000, 24, "abcdef"), "24-bit samples"},
        {"float", wavBytes(3, 1, 8000, 32, "abcd"), "encoding 3"},
        {"six channels", wavBytes(1, 6, 8000, 16, pcm + pcm + pcm), "6 channels"},
        {"zero rate", wavBytes(1, 1, 0, 16, pcm), "sample rate is 0"},
        {"cut off", good.substr(0, good.size() - 2), "data chunk is cut off"},
        {"no data", good.substr(0, 36), "no data chunk"},
        {"no fmt", "RIFF" + le(4, 4) + "WAVE", "no fmt chunk"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        const engine::WavResult r = engine::decodeWav(c.bytes, "sounds/bad.wav", clip);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find("sounds/bad.wav"), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(AudioWav, MissingFileIsAnErrorNotACrash) {
    AudioClip clip;
    const engine::WavResult r = engine::readWav(tempPath("does_not_exist.wav"), clip);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("does_not_exist.wav: cannot open file"), std::string::npos) << r.error;
}

}  // namespace

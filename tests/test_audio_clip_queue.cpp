#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/ClipQueue.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/ScoreParser.h"
#include "platform/audio/ScoreRender.h"
#include "platform/audio/Synth.h"
#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;
namespace cq = engine::clip_queue;
using engine::AudioClip;

// Three tracks, so rendering a track a frame takes several frames.
const char* kScore =
    "tempo 240\ntrack a sine\nC4 4 E4 4\ntrack b square volume=0.2\nG3 2\n"
    "track c drums\nkick 4 hat 4\n";

// A content folder of its own per test: clips are shared process-wide by file.
class ClipQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("fc_clips_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "audio");
        was_ = cq::rendering();
    }
    void TearDown() override {
        cq::setRendering(was_);
        fs::remove_all(dir_);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "audio" / (name + ".score")) << text;
        return (dir_ / "audio" / (name + ".score")).string();
    }
    static std::vector<std::int16_t> eager(const std::string& text) {
        AudioClip clip;
        std::string error;
        EXPECT_TRUE(engine::synthesize(text, "x.score", clip, error)) << error;
        return clip.samples;
    }
    fs::path dir_;
    cq::Rendering was_ = cq::Rendering::Inline;
};

TEST_F(ClipQueueTest, LoadingAScoreParsesItAndRendersNothing) {
    write("tune", kScore);
    engine::Engine engine(dir_.string());
    engine::ClipRef clip = engine.resources().clip("tune");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "tune");
    EXPECT_FALSE(clip->ready.get());
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_EQ(engine.resources().clip("tune"), clip) << "one clip per file";
}

TEST_F(ClipQueueTest, ABadScoreStillStopsTheLoadNamingFileAndLine) {
    const std::string file = write("broken", "tempo 120\ntrack a sine\nC4 4 H9 4\n");
    engine::Engine engine(dir_.string());
    try {
        engine.resources().clip("broken");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(file + ":3"), std::string::npos) << e.what();
    }
}

// Every way of rendering gives the samples of rendering at once.
TEST_F(ClipQueueTest, EachRenderingGivesTheSamplesOfAnEagerRender) {
    const cq::Rendering ways[] = {cq::Rendering::Inline, cq::Rendering::Worker,
                                  cq::Rendering::Frames};
    int n = 0;
    for (cq::Rendering way : ways) {
        const std::string text =
            std::string(kScore) + "track d saw\nC5 " + std::to_string(1 << n) + "\n";
        std::string error;
        auto clip = cq::score(write("way" + std::to_string(n++), text), error);
        ASSERT_TRUE(clip) << error;
        cq::setRendering(way);
        cq::need(*clip);
        cq::finish(*clip);
        ASSERT_TRUE(clip->ready.get());
        EXPECT_EQ(clip->samples, eager(text)) << n;
    }
}

// The path of a build without threads: the engine's frames do the work, a slice each, and a
// voice waits silently at its start until then.
TEST_F(ClipQueueTest, WithoutThreadsFramesRenderASliceEachWhileTheVoiceWaits) {
    const std::string text = std::string("loop 32\n") + kScore;
    const std::string file = write("frames", text);
    engine::synth::Score score;
    std::string error;
    ASSERT_TRUE(engine::synth::parseScore(text, file, score, error)) << error;
    engine::synth::ScoreRenderer alone(score);
    int slices = 0;
    for (; !alone.done(); ++slices) alone.work(cq::kFrameUnits);
    ASSERT_GT(slices, 3);

    cq::setRendering(cq::Rendering::Frames);
    engine::Engine engine(dir_.string());
    auto clip = cq::score(file, error);
    ASSERT_TRUE(clip) << error;
    engine::Mixer& mixer = engine.mixer();
    const int voice = mixer.addVoice();
    mixer.setClip(voice, clip);
    cq::need(*clip);
    mixer.play(voice);
    int frames = 0;
    while (!clip->ready.get() && frames < 1000) {
        EXPECT_TRUE(mixer.sounding().empty()) << "silent while it waits, frame " << frames;
        engine.step(1.0 / 60);
        ++frames;
        if (!clip->ready.get()) {
            EXPECT_EQ(mixer.position(voice), 0) << frames;
        }
    }
    EXPECT_EQ(frames, slices) << "a slice a frame, the last one finishing the clip";
    EXPECT_EQ(clip->samples, eager(text));
    EXPECT_TRUE(mixer.isPlaying(voice));
    engine.step(0.1);
    EXPECT_EQ(mixer.position(voice), 4410) << "plays from its start once ready";
}

// Headless runs are reproducible: a clip is whole the moment it is played.
TEST_F(ClipQueueTest, InlineAPlayedClipIsReadyAtOnce) {
    const std::string file = write("inline", kScore);
    cq::setRendering(cq::Rendering::Inline);
    std::string error;
    auto clip = cq::score(file, error);
    ASSERT_TRUE(clip) << error;
    cq::need(*clip);
    EXPECT_TRUE(clip->ready.get());
    EXPECT_EQ(clip->samples, eager(kScore));
}

}  // namespace

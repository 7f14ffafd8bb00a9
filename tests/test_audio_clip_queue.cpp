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
                                  cq::Rendering::Frames, cq::Rendering::Later};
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

// A window's clips wait for its first frame: queued, none rendered, until the rendering
// changes; then the worker renders them in the order they were asked for.
TEST_F(ClipQueueTest, LaterQueuesUntilTheRenderingChanges) {
    std::string error;
    auto first = cq::score(write("later1", kScore), error);
    auto second = cq::score(write("later2", std::string(kScore) + "track d saw\nC5 2\n"), error);
    ASSERT_TRUE(first && second) << error;
    cq::setRendering(cq::Rendering::Later);
    cq::need(*first);
    cq::need(*second);
    for (int i = 0; i < 5; ++i) cq::step();
    EXPECT_FALSE(first->ready.get());
    EXPECT_FALSE(second->ready.get());
    EXPECT_FALSE(cq::framesPending()) << "no frame work either";
    cq::setRendering(cq::Rendering::Worker);
    cq::finish(*second);
    cq::finish(*first);
    EXPECT_EQ(first->samples, eager(kScore));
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

// A window keeps one tune's samples: the one that starts sounding makes the others that no
// voice sounds give theirs back, and a released tune comes back whole when played again.
TEST_F(ClipQueueTest, AWindowsTuneThatStartsReleasesTheSilentTunesOnly) {
    const std::string tune = std::string("loop 4\n") + kScore;
    std::string error;
    auto menu = cq::score(write("menu", tune), error);
    auto level = cq::score(write("level", tune + "track d saw\nC5 4\n"), error);
    auto other = cq::score(write("other", tune + "track d sine\nE5 4\n"), error);
    auto effect = cq::score(write("effect", kScore), error);
    ASSERT_TRUE(menu && level && other && effect) << error;
    cq::setRendering(cq::Rendering::Worker);
    engine::Mixer mixer;
    const int a = mixer.addVoice(), b = mixer.addVoice(), c = mixer.addVoice(),
              d = mixer.addVoice();
    auto start = [&](int voice, const std::shared_ptr<const AudioClip>& clip) {
        mixer.setClip(voice, clip);
        cq::need(*clip);
        mixer.play(voice);
        cq::finish(*clip);
    };
    start(a, menu);
    start(b, other);  // still sounding when the level's tune starts: kept
    start(d, effect);
    mixer.stop(d);
    EXPECT_EQ(cq::voicesOf(*menu), 1);
    mixer.stop(a);
    EXPECT_EQ(cq::voicesOf(*menu), 0);
    EXPECT_TRUE(menu->ready.get()) << "a stopped tune is kept until another starts";
    start(c, level);
    EXPECT_FALSE(menu->ready.get());
    EXPECT_TRUE(menu->samples.empty());
    EXPECT_TRUE(other->ready.get()) << "sounding";
    EXPECT_TRUE(effect->ready.get()) << "not a tune";
    mixer.removeVoice(c);
    EXPECT_EQ(cq::voicesOf(*level), 0);
    start(a, menu);
    EXPECT_EQ(menu->samples, eager(tune));
    EXPECT_FALSE(level->ready.get());
}

// Headless runs and pages keep every clip: their samples never change under them.
TEST_F(ClipQueueTest, OtherRenderingsKeepEveryTune) {
    const std::string tune = std::string("loop 4\n") + kScore;
    for (cq::Rendering way : {cq::Rendering::Inline, cq::Rendering::Frames}) {
        const std::string n = std::to_string(static_cast<int>(way));
        std::string error;
        auto first = cq::score(write("first" + n, tune), error);
        auto second = cq::score(write("second" + n, tune + "track d sine\nE5 4\n"), error);
        ASSERT_TRUE(first && second) << error;
        cq::setRendering(way);
        engine::Mixer mixer;
        const int a = mixer.addVoice(), b = mixer.addVoice();
        mixer.setClip(a, first);
        cq::finish(*first);
        mixer.play(a);
        mixer.stop(a);
        mixer.setClip(b, second);
        mixer.play(b);
        EXPECT_TRUE(first->ready.get()) << n;
        EXPECT_EQ(first->samples, eager(tune)) << n;
    }
}

}  // namespace

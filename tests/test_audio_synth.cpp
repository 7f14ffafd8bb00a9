#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StoreFile.h"
#include "platform/audio/ScoreParser.h"
#include "platform/audio/ScoreRender.h"
#include "platform/audio/Synth.h"

namespace {

using engine::AudioClip;

double peakDb(const AudioClip& clip) {
    float peak = 0;
    for (std::int16_t s : clip.samples) peak = std::fmax(peak, std::fabs(engine::toLevel(s)));
    return 20.0 * std::log10(peak);
}

double rmsDb(const AudioClip& clip) {
    double sum = 0;
    for (std::int16_t s : clip.samples) sum += std::pow(engine::toLevel(s), 2.0);
    return 10.0 * std::log10(sum / static_cast<double>(clip.samples.size()));
}

// Tunes loop and sit under the effects; effects stand out (-4 dBFS peaks).
TEST(AudioSynth, EveryGameClipRendersBalancedAndInLength) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds, peak;
    };
    const Case cases[] = {
        {"menu_morning", 15, 30, -12},
        {"menu_night", 15, 30, -12},
        {"level_morning", 15, 30, -12},
        {"level_night", 15, 30, -12},
        {"click", 0.01, 0.3, -4},
        {"eat", 0.05, 0.8, -4},
        {"combo", 0.2, 2, -4},
        {"clear", 0.2, 2, -4},
        {"seven", 0.3, 3, -4},
        {"win", 1, 4, -4},
        {"fail", 1, 4, -4},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(FC_CONTENT_DIR) + "/audio/" + c.name + ".score";
        const std::string text = readFile(path);
        ASSERT_FALSE(text.empty()) << path << " is missing";
        engine::synth::Score score;
        std::string error;
        ASSERT_TRUE(engine::synth::parseScore(text, path, score, error)) << error;
        AudioClip clip;
        ASSERT_TRUE(engine::synthesize(text, path, clip, error)) << error;
        EXPECT_EQ(clip.name, c.name);
        EXPECT_GE(clip.seconds(), c.minSeconds) << c.name;
        EXPECT_LE(clip.seconds(), c.maxSeconds) << c.name;
        EXPECT_NEAR(peakDb(clip), c.peak, 0.01) << c.name;
        EXPECT_GT(rmsDb(clip), c.peak - 25) << c.name << " is close to silent";
        if (c.peak < -6) {
            ASSERT_GT(score.loopBars, 0) << c.name << " must loop";
            EXPECT_EQ(static_cast<long long>(clip.samples.size()), score.loopSamples()) << c.name;
        }
    }
}

const char* kTailScore = "tempo 120\ntrack a sine release=0.5 volume=1\nr 2 C4 2\n";

// A loop of one bar (2 s at 120) whose last note rings 0.5 s past the end.
TEST(AudioSynth, LoopIsExactlyItsBarsAndTailsWrapToTheStart) {
    AudioClip oneShot, looped;
    std::string error;
    ASSERT_TRUE(engine::synthesize(kTailScore, "tail.score", oneShot, error)) << error;
    ASSERT_TRUE(
        engine::synthesize(std::string("loop 1\n") + kTailScore, "tail.score", looped, error))
        << error;
    const std::size_t bar = 2 * 44100;
    ASSERT_EQ(looped.samples.size(), bar);
    ASSERT_GT(oneShot.samples.size(), bar + 44100 / 4);
    for (std::size_t i = 0; i < 44100 / 4; ++i) {
        ASSERT_NEAR(looped.level(i), oneShot.level(bar + i), 1.0 / 32768) << i;  // 16-bit
    }
    // No click at the seam: the jump is no bigger than the steepest step of the tone itself.
    const double steepest = 6.2832 * 261.63 / 44100;
    EXPECT_LT(std::fabs(looped.level(0) - looped.level(bar - 1)), steepest);
}

TEST(AudioSynth, SameScoreRendersTheSameSamples) {
    const char* text =
        "loop 1\ntrack d drums\nkick+hat 8 hat 8 snare 4 r 2\n"
        "track n noise\nC6>C8 4 r 2.\n";
    AudioClip a, b;
    std::string error;
    ASSERT_TRUE(engine::synthesize(text, "d.score", a, error)) << error;
    ASSERT_TRUE(engine::synthesize(text, "d.score", b, error)) << error;
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(peakDb(a), -30);
}

// Every stage a clip goes through: notes, noise and drums, a low-pass, an echo, the fold of a
// loop and the peak. A tone sounding under 2 s (one of a chord of three) is the biggest single
// piece.
const char* kEveryStage =
    "tempo 150\nloop 2\npeak -6\n"
    "track pad saw lowpass=900 detune=10 release=0.3 echo=0.5:0.4\nC4+E4+G4 2 A3+C4+E4 2 | "
    "F3+A3+C4 1\ntrack d drums volume=0.5\nkick 4 hat 8 hat 8 snare 4 kick+hat 4 *2\n"
    "track n noise volume=0.2\nC6>C8 8 r 8 r 4 r 2 | r 1\n";

// However the work is cut, the clip is the same, no work is done twice, and a slice ends only
// when its budget is spent (or the clip is done), overrunning it by one tone at most: a chord
// is cut between its tones.
TEST(AudioSynth, SlicedRenderingGivesTheSameClipForAnyBudget) {
    engine::synth::Score score;
    std::string error;
    ASSERT_TRUE(engine::synth::parseScore(kEveryStage, "every.score", score, error)) << error;
    AudioClip whole;
    engine::synth::renderScore(score, whole);
    ASSERT_EQ(whole.samples.size(), static_cast<std::size_t>(score.loopSamples()));
    const std::size_t biggestPiece = 44100 * 2;
    std::size_t total = 0;
    for (std::size_t budget :
         {std::size_t{1}, std::size_t{997}, std::size_t{1} << 16, std::size_t{1} << 40}) {
        engine::synth::ScoreRenderer renderer(score);
        std::size_t spent = 0, calls = 0;
        while (!renderer.done()) {
            const std::size_t units = renderer.work(budget);
            ++calls;
            spent += units;
            ASSERT_LE(units, budget + biggestPiece) << budget;
            if (!renderer.done()) {
                ASSERT_GE(units, budget) << budget;
            }
        }
        AudioClip sliced;
        renderer.finish(sliced);
        EXPECT_EQ(sliced.samples, whole.samples) << budget;
        EXPECT_EQ(sliced.sampleRate, whole.sampleRate);
        if (total == 0) total = spent;
        EXPECT_EQ(spent, total) << budget;
        if (budget == std::size_t{1} << 16) {
            EXPECT_GT(calls, 10u) << "the clip takes many slices";
        }
    }
}

TEST(AudioSynth, LengthsDotsTripletsTiesAndRepeats) {
    struct Case {
        const char* notes;
        double beats;
    };
    const Case cases[] = {
        {"C4 4 D4 8 E4 16 F4 32", 1.875}, {"C4 4. r 8.", 2.25}, {"C4 8t D4 8t E4 8t", 1},
        {"C4 2~8 r 8 r 4 |", 4},          {"C4+E4+G4 2", 2},    {"C4>C5 8 r 8 *4", 4},
        {"Bb3 4 F#5 4 | r 2 C0 2 |", 6},
    };
    for (const Case& c : cases) {
        engine::synth::Score score;
        std::string error;
        const std::string text = std::string("meter 2/4\ntrack t square\n") + c.notes + "\n";
        ASSERT_TRUE(engine::synth::parseScore(text, "x.score", score, error)) << error;
        EXPECT_NEAR(score.tracks[0].beats, c.beats, 1e-9) << c.notes;
    }
}

TEST(AudioSynth, BadScoreGivesAnErrorNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"tempoo 120\n", ":1:", "unknown keyword 'tempoo'"},
        {"tempo fast\n", ":1:", "tempo must be"},
        {"track a sine\nC4 4\nH4 4\n", ":3:", "unknown note 'H4'"},
        {"track a sine\nC4 5\n", ":2:", "bad length '5'"},
        {"track a sine\nC4\n", ":2:", "has no length"},
        {"track a sine\n# fine\nC4 4 C4 8 | C4 2\n", ":3:", "not on a bar boundary"},
        {"track a kazoo\n", ":1:", "unknown instrument 'kazoo'"},
        {"track a sine sustain=2\n", ":1:", "sustain must be a number from 0 to 1"},
        {"track a sine wobble=3\n", ":1:", "unknown track setting 'wobble'"},
        {"track a sine vibrato=5\n", ":1:", "vibrato must be A:B"},
        {"track d drums\nkick 4 cowbell 4\n", ":2:", "unknown drum 'cowbell'"},
        {"track a sine\nC4 4 *0\n", ":2:", "a repeat must look like *2"},
        {"loop 1\n\ntrack a sine\nC4 1 C4 4\n", ":3:", "longer than the loop"},
        {"track a sine\nmeter 3/4\n", ":2:", "meter must come before the first track"},
        {"tempo 90\n", ":1:", "the score has no tracks"},
        // A tie of eleven whole notes at tempo 20 is over two minutes of sound; the note line
        // is named before any of it is made.
        {"tempo 20\ntrack a sine\nC4 1~1~1~1~1~1~1~1~1~1~1\n", ":3:", "runs past 120 seconds"},
        {"tempo 20\ntrack a sine echo=8:0.9\nC4 4\n", ":2:", "runs past 120 seconds"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        clip.name = "untouched";
        std::string error;
        EXPECT_FALSE(engine::synthesize(c.text, "audio/bad.score", clip, error)) << c.text;
        EXPECT_NE(error.find(std::string("audio/bad.score") + c.where), std::string::npos)
            << c.text << " -> " << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(clip.name, "untouched");
    }
}

TEST(AudioSynth, MissingScoreFileIsAnError) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(engine::synthesizeFile("/nonexistent/tune.score", clip, error));
    EXPECT_EQ(error, "/nonexistent/tune.score: cannot open file");
}

}  // namespace

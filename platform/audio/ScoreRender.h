#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NoteRender.h"
#include "platform/audio/Score.h"

namespace engine::synth {

// How long a track sounds, tails (release, filter, echo) included.
double trackSeconds(const Score& score, const Track& track);

// Renders a parsed score into out.samples at score.sampleRate. A looping score gives exactly
// its loop length, with every tail that runs past the end added into the start.
void renderScore(const Score& score, AudioClip& out);

// The same in slices, so the work can be spread over frames: every pass over a buffer counts a
// sample a unit, a tone counts its samples (and is never split). The clip is the
// same however the work is cut. The score must outlive the renderer.
class ScoreRenderer {
  public:
    explicit ScoreRenderer(const Score& score);
    bool done() const;
    // Goes on for about `budget` units, fewer once done; gives the units done.
    std::size_t work(std::size_t budget);
    // Does what is left and moves the samples into out; the renderer is spent then.
    void finish(AudioClip& out);

  private:
    enum class Stage { Start, Notes, Filter, Echo, Add, Fold, Peak, Convert, Done };
    // Two-pole Butterworth low-pass, its state kept from one slice to the next.
    struct LowPass {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void run(float* from, float* to);
    };

    std::size_t step(std::size_t budget);
    std::size_t renderNotes(std::size_t budget);
    template <class Body, class After>
    std::size_t pass(std::size_t end, std::size_t budget, Body body, After after);
    void beginTrack();
    void afterNotes();
    void afterFilter();
    void beginAdd();
    void nextTrack();
    void afterTracks();
    void afterFold();
    void afterPeak();
    void beginPeak();
    void beginConvert();
    const Track& track() const { return score_.tracks[track_]; }

    const Score& score_;
    Stage stage_ = Stage::Start;
    std::size_t track_ = 0, note_ = 0, tone_ = 0, at_ = 0, delay_ = 0;
    Noise noise_{1};
    LowPass filter_;
    float peak_ = 0, gain_ = 1;
    std::vector<float> mix_, scratch_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine::synth

#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Score.h"

namespace engine::synth {

// How long a track sounds, tails (release, filter, echo) included.
double trackSeconds(const Score& score, const Track& track);

// Renders a parsed score into out.samples at score.sampleRate. A looping score gives exactly
// its loop length, with every tail that runs past the end added into the start.
void renderScore(const Score& score, AudioClip& out);

// The same a track at a time, so the work can be spread over frames; one scratch buffer
// serves every track. The score must outlive the renderer.
class ScoreRenderer {
  public:
    explicit ScoreRenderer(const Score& score);
    bool done() const;
    void renderNextTrack();
    // Renders what is left into out.samples; the renderer is spent then.
    void finish(AudioClip& out);

  private:
    const Score& score_;
    std::size_t next_ = 0;
    std::vector<float> mix_, scratch_;
};

}  // namespace engine::synth

#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/Score.h"

namespace engine::synth {

// Renders a parsed score into out.samples at score.sampleRate. A looping score gives exactly
// its loop length, with every tail that runs past the end added into the start.
void renderScore(const Score& score, AudioClip& out);

}  // namespace engine::synth

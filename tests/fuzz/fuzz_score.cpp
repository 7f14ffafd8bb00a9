// Score files: parsed or refused, and whatever parses is synthesised.
#include "platform/audio/AudioClip.h"
#include "platform/audio/ScoreParser.h"
#include "platform/audio/ScoreRender.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::synth::Score score;
    std::string error;
    if (!engine::synth::parseScore(fuzz::text(data, size), "fuzz.score", score, error)) return 0;
    engine::AudioClip clip;
    engine::synth::renderScore(score, clip);
    return 0;
}

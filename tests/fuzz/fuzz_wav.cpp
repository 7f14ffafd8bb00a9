// WAV bytes: decoded or refused.
#include "platform/audio/AudioClip.h"
#include "platform/audio/Wav.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClip clip;
    engine::decodeWav(fuzz::text(data, size), "fuzz.wav", clip);
    return 0;
}

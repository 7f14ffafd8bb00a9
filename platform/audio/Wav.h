#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// Outcome of a WAV read or write; error names the file and what is wrong.
struct WavResult {
    bool ok = false;
    std::string error;
};

// Reads 16-bit PCM WAV, mono or stereo (mixed down), at any rate. The clip's name is
// the file name without folder and extension.
WavResult readWav(const std::string& path, AudioClip& out);
// Same, from bytes already in memory; sourceName is only used in errors and the name.
WavResult decodeWav(const std::string& bytes, const std::string& sourceName, AudioClip& out);

// Writes the clip as 16-bit PCM mono at its own rate, clamping to full scale.
WavResult writeWav(const std::string& path, const AudioClip& clip);
std::string encodeWav(const AudioClip& clip);

}  // namespace engine

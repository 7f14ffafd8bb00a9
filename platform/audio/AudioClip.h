#pragma once

#include <string>
#include <vector>

namespace engine {

// A mono clip in memory: what the mixer plays and the synthesiser or WAV reader makes.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, nominally in [-1, 1]

    // Length in seconds; 0 for an empty clip or a bad rate.
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine

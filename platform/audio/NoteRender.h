#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Score.h"

namespace engine::synth {

// Deterministic white noise, so a score renders the same every time.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next();  // in [-1, 1)

  private:
    std::uint32_t state_;
};

// How long a tone held for `held` seconds sounds, release included.
double toneSeconds(const Instrument& in, double held);
double drumSeconds(Drum drum);

// Add one tone or drum hit into buf from sample `start`; writes past the end are dropped.
void addTone(const Instrument& in, const Tone& tone, double held, int rate, Noise& noise,
             std::vector<float>& buf, long long start);
void addDrum(Drum drum, int rate, Noise& noise, std::vector<float>& buf, long long start);

}  // namespace engine::synth

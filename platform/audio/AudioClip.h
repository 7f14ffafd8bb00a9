#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Set once a clip's samples are final. A clip synthesised later is handed out before its
// samples exist; the audio thread reads this before touching them.
class ReadyFlag {
  public:
    ReadyFlag(bool ready = true) : ready_(ready) {}  // NOLINT: a plain clip is ready
    ReadyFlag(const ReadyFlag& other) : ready_(other.get()) {}
    ReadyFlag& operator=(const ReadyFlag& other) {
        ready_.store(other.get(), std::memory_order_release);
        return *this;
    }
    bool get() const { return ready_.load(std::memory_order_acquire); }
    void set() { ready_.store(true, std::memory_order_release); }

  private:
    std::atomic<bool> ready_;
};

// A level in [-1, 1] as a 16-bit sample (clamped), and back.
inline std::int16_t toSample(float level) {
    return static_cast<std::int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * 32767.0f));
}
inline float toLevel(std::int16_t sample) {
    return static_cast<float>(sample) / 32768.0f;
}

// A mono clip in memory: what the mixer plays and the synthesiser or WAV reader makes. 16-bit,
// as the WAV files are: a tune is half the memory of float samples and sounds the same.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono; read only once ready
    ReadyFlag ready;

    float level(std::size_t i) const { return toLevel(samples[i]); }
    void setLevels(const std::vector<float>& levels) {
        samples.resize(levels.size());
        std::transform(levels.begin(), levels.end(), samples.begin(), toSample);
    }

    // Length in seconds; 0 for an empty clip or a bad rate.
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine

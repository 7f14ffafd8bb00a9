#pragma once

#include <atomic>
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

// A mono clip in memory: what the mixer plays and the synthesiser or WAV reader makes.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, nominally in [-1, 1]; read only once ready
    ReadyFlag ready;

    // Length in seconds; 0 for an empty clip or a bad rate.
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine

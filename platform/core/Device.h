#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace engine {

// Uniform random integers; seeded so that a headless run is reproducible.
class RandomSource {
  public:
    void seed(uint32_t s) { gen_.seed(s); }
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty

  private:
    std::mt19937 gen_{12345};
};

// The device's local clock. Simulated: a start time plus the simulated seconds that passed.
class LocalClock {
  public:
    void useSystemClock() { simulated_ = false; }
    // `startEpoch` is the local date and time as seconds since 1970 (interpreted in UTC).
    void simulate(int64_t startEpoch) {
        simulated_ = true;
        start_ = startEpoch;
    }
    void advance(double seconds) { elapsed_ += seconds; }
    int hour() const;
    int minute() const;
    int second() const;
    // Whether second() was read since forgetReads(): a reader watches the ticks.
    bool secondRead() const { return secondRead_; }
    void forgetReads() { secondRead_ = false; }
    double secondsToNextSecond() const;
    // The local date and time as "YYYY-MM-DD HH-MM-SS" (a file name's part: no colons).
    std::string stamp() const;

  private:
    int64_t nowLocal() const;
    bool simulated_ = false;
    int64_t start_ = 0;
    double elapsed_ = 0;
    mutable bool secondRead_ = false;
};

}  // namespace engine

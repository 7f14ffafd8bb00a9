#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace engine {

// Uniform random integers; seeded so that a headless run is reproducible.
class RandomSource {
  public:
    void seed(uint32_t s) {
        gen_.seed(s);
        seed_ = s;
        draws_ = 0;
    }
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    // The seed and the numbers drawn since: together they name the generator's state, so a
    // replay starts a level from the same point (restore) without the state's 2.5 KB.
    uint32_t seedUsed() const { return seed_; }
    uint64_t draws() const { return draws_; }
    void restore(uint32_t s, uint64_t draws) {
        seed(s);
        gen_.discard(draws);
        draws_ = draws;
    }

  private:
    std::mt19937 gen_{12345};
    uint32_t seed_ = 12345;
    uint64_t draws_ = 0;
};

// The device's local clock. Simulated: a start time plus the simulated seconds that passed.
// The system clock is read once a frame (in advance()), so every reader in a frame sees one
// time and a recorded reading replays the frame exactly.
class LocalClock {
  public:
    void useSystemClock() {
        mode_ = Mode::System;
        sampled_ = systemNow();
    }
    // `startEpoch` is the local date and time as seconds since 1970 (interpreted in UTC).
    void simulate(int64_t startEpoch) {
        mode_ = Mode::Simulated;
        start_ = startEpoch;
    }
    // A replay sets each frame's reading (seconds as reading(), whatever the clock was).
    void replay(int64_t reading) {
        mode_ = Mode::Replayed;
        sampled_ = reading;
    }
    void advance(double seconds);
    // The local time every reader sees this frame: hour(), minute() and second() derive from it.
    int64_t reading() const { return nowLocal(); }
    int hour() const;
    int minute() const;
    int second() const;
    // The calendar day (days since 1970-01-01 in local time) and the seconds left of it.
    int day() const;
    int secondsToMidnight() const;
    // Whether second() was read since forgetReads(): a reader watches the ticks.
    bool secondRead() const { return secondRead_; }
    void forgetReads() { secondRead_ = false; }
    double secondsToNextSecond() const;
    // The local date and time as "YYYY-MM-DD HH-MM-SS" (a file name's part: no colons).
    std::string stamp() const;

  private:
    enum class Mode { System, Simulated, Replayed };
    int64_t nowLocal() const;
    static int64_t systemNow();
    Mode mode_ = Mode::System;
    int64_t sampled_ = systemNow();
    int64_t start_ = 0;
    double elapsed_ = 0;
    mutable bool secondRead_ = false;
};

}  // namespace engine

#include "platform/core/Device.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping, not a standard distribution: those differ between standard libraries,
    // and a seeded game must play the same in every build (desktop, libc++, the browser).
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    ++draws_;
    return static_cast<int>(minInclusive +
                            static_cast<int64_t>((static_cast<uint64_t>(gen_()) * span) >> 32));
}

void LocalClock::advance(double seconds) {
    elapsed_ += seconds;
    if (mode_ == Mode::System) sampled_ = systemNow();
}

int64_t LocalClock::nowLocal() const {
    if (mode_ == Mode::Simulated) return start_ + static_cast<int64_t>(std::floor(elapsed_));
    return sampled_;
}

int64_t LocalClock::systemNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::string LocalClock::stamp() const {
    std::tm local{};
    if (mode_ == Mode::Simulated) {
        // A simulated time is local time written as if it were UTC.
        const std::time_t t = static_cast<std::time_t>(start_ + static_cast<int64_t>(elapsed_));
        gmtime_r(&t, &local);
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &local);
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

int LocalClock::hour() const {
    return static_cast<int>((nowLocal() / 3600) % 24);
}
int LocalClock::day() const {
    return static_cast<int>(nowLocal() / 86400);
}
int LocalClock::secondsToMidnight() const {
    return static_cast<int>(86400 - nowLocal() % 86400);
}
int LocalClock::minute() const {
    return static_cast<int>((nowLocal() / 60) % 60);
}
int LocalClock::second() const {
    secondRead_ = true;
    return static_cast<int>(nowLocal() % 60);
}

double LocalClock::secondsToNextSecond() const {
    if (mode_ != Mode::System) return 1 - (elapsed_ - std::floor(elapsed_));
    using namespace std::chrono;
    const auto intoSecond = system_clock::now().time_since_epoch() % seconds(1);
    return 1 - duration<double>(intoSecond).count();
}

}  // namespace engine

#include "platform/audio/NoteRender.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMinAttack = 0.001;   // below this a note starts with a click
constexpr double kMinRelease = 0.003;  // and ends with one
constexpr double kVibratoFadeIn = 0.2;

// Smooths the jump of square and saw waves so high notes do not alias harshly.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle: {
            const double p = std::fmod(phase + 0.25, 1.0);
            return 1.0 - 4.0 * std::fabs(p - 0.5);
        }
        case Wave::Square: {
            const double v = phase < 0.5 ? 1.0 : -1.0;
            return v + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - polyBlep(phase, dt);
        default:
            return 0.0;
    }
}

class Envelope {
  public:
    Envelope(const Instrument& in, double held)
        : a_(std::max(in.attack, kMinAttack)),
          d_(in.decay),
          s_(in.sustain),
          r_(std::max(in.release, kMinRelease)),
          held_(held),
          releaseFrom_(heldLevel(held)) {}

    double at(double t) const {
        if (t < held_) return heldLevel(t);
        const double k = 1.0 - (t - held_) / r_;
        return k > 0 ? releaseFrom_ * k * k : 0.0;
    }

  private:
    double heldLevel(double t) const {
        if (t < a_) return t / a_;
        t -= a_;
        if (t >= d_) return s_;
        const double k = 1.0 - t / d_;
        return s_ + (1.0 - s_) * k * k;
    }

    double a_, d_, s_, r_, held_, releaseFrom_;
};

// Frequency at time t: the glide over the held part, then vibrato fading in.
double frequency(const Instrument& in, const Tone& tone, double held, double t) {
    double f = tone.from;
    if (tone.to != tone.from) {
        f *= std::pow(tone.to / tone.from, std::min(1.0, held > 0 ? t / held : 1.0));
    }
    if (in.vibratoDepth > 0) {
        const double depth = in.vibratoDepth * std::min(1.0, t / kVibratoFadeIn);
        f *= std::exp2(depth / 12.0 * std::sin(kTwoPi * in.vibratoRate * t));
    }
    return f;
}

// Low-passed noise whose cutoff follows the pitch, kept at roughly constant loudness.
double filteredNoise(double cutoff, int rate, Noise& noise, double& state) {
    const double a = 1.0 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate);
    state += a * (noise.next() - state);
    return state * std::sqrt((2.0 - a) / a);
}

}  // namespace

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

double toneSeconds(const Instrument& in, double held) {
    return held + std::max(in.release, kMinRelease);
}

double drumSeconds(Drum drum) {
    switch (drum) {
        case Drum::Kick:
            return 0.4;
        case Drum::Snare:
            return 0.25;
        case Drum::Hat:
            return 0.08;
        default:
            return 0.0;
    }
}

void addTone(const Instrument& in, const Tone& tone, double held, int rate, Noise& noise,
             std::vector<float>& buf, long long start) {
    const Envelope env(in, held);
    const auto length = static_cast<long long>(toneSeconds(in, held) * rate);
    const long long end = std::min<long long>(start + length, static_cast<long long>(buf.size()));
    const double spread = in.detune > 0 ? std::exp2(in.detune / 2400.0) : 1.0;
    double phaseA = 0, phaseB = 0, noiseState = 0;
    for (long long i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / rate;
        const double f = frequency(in, tone, held, t);
        double v = 0;
        if (in.wave == Wave::Noise) {
            v = filteredNoise(f, rate, noise, noiseState);
        } else if (in.detune > 0) {
            v = 0.5 * (oscillator(in.wave, phaseA, f * spread / rate) +
                       oscillator(in.wave, phaseB, f / spread / rate));
            phaseA = std::fmod(phaseA + f * spread / rate, 1.0);
            phaseB = std::fmod(phaseB + f / spread / rate, 1.0);
        } else {
            v = oscillator(in.wave, phaseA, f / rate);
            phaseA = std::fmod(phaseA + f / rate, 1.0);
        }
        buf[static_cast<std::size_t>(i)] += static_cast<float>(v * env.at(t));
    }
}

void addDrum(Drum drum, int rate, Noise& noise, std::vector<float>& buf, long long start) {
    const double seconds = drumSeconds(drum);
    const auto length = static_cast<long long>(seconds * rate);
    const long long end = std::min<long long>(start + length, static_cast<long long>(buf.size()));
    double phase = 0, previous = 0, previous2 = 0;
    for (long long i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / rate;
        const double white = noise.next();
        const double bright = white - previous;  // first difference: a simple high-pass
        const double brighter = white - 2.0 * previous + previous2;
        previous2 = previous;
        previous = white;
        double v = 0;
        if (drum == Drum::Kick) {
            phase += (45.0 + 115.0 * std::exp(-t / 0.035)) / rate;
            v = std::sin(kTwoPi * phase) * std::exp(-t / 0.15) + 0.3 * white * std::exp(-t / 0.002);
        } else if (drum == Drum::Snare) {
            v = 0.6 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.04) +
                0.35 * bright * std::exp(-t / 0.07);
        } else {
            v = 0.25 * brighter * std::exp(-t / 0.018);
        }
        const double fadeOut = std::min(1.0, (seconds - t) / 0.01);
        buf[static_cast<std::size_t>(i)] += static_cast<float>(v * fadeOut);
    }
}

}  // namespace engine::synth

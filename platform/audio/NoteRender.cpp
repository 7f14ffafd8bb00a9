#include "platform/audio/NoteRender.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMinAttack = 0.001;   // below this a note starts with a click
constexpr double kMinRelease = 0.003;  // and ends with one
constexpr double kVibratoFadeIn = 0.2;
constexpr long long kControlSamples = 32;  // pitch slides and vibrato update this often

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

// sin(2 pi phase) for phase in [0, 1), to about 0.1 %: plenty for a game synth and much
// cheaper than std::sin on every sample.
double fastSine(double phase) {
    const double x = 0.5 - phase;  // sin(2 pi phase) = sin(2 pi x), x in (-0.5, 0.5]
    const double y = 8.0 * x - 16.0 * x * std::fabs(x);
    return 0.225 * (y * std::fabs(y) - y) + y;
}

// One sample of a wave; phase in [0, 1), dt the phase step of one sample.
template <Wave W>
double oscillator(double phase, double dt) {
    if constexpr (W == Wave::Sine) {
        return fastSine(phase);
    } else if constexpr (W == Wave::Triangle) {
        const double p = phase < 0.75 ? phase + 0.25 : phase - 0.75;
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    } else if constexpr (W == Wave::Square) {
        const double v = phase < 0.5 ? 1.0 : -1.0;
        const double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
        return v + polyBlep(phase, dt) - polyBlep(half, dt);
    } else {
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    }
}

// Adds n samples of one oscillator with a level ramping linearly from level by slope.
template <Wave W>
void addBlock(double& phase, double step, float* out, long long n, double level, double slope) {
    for (long long i = 0; i < n; ++i) {
        out[i] += static_cast<float>(oscillator<W>(phase, step) * level);
        level += slope;
        phase += step;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
}

void addBlock(Wave w, double& phase, double step, float* out, long long n, double level,
              double slope) {
    switch (w) {
        case Wave::Sine:
            return addBlock<Wave::Sine>(phase, step, out, n, level, slope);
        case Wave::Triangle:
            return addBlock<Wave::Triangle>(phase, step, out, n, level, slope);
        case Wave::Square:
            return addBlock<Wave::Square>(phase, step, out, n, level, slope);
        default:
            return addBlock<Wave::Saw>(phase, step, out, n, level, slope);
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

// White noise through two one-pole low-passes whose cutoff follows the pitch, so a slide
// is heard as a sweep; the gain keeps the loudness about the same at any cutoff.
struct NoiseFilter {
    double first = 0, second = 0, coefficient = 1, gain = 1;
    void tune(double cutoff, int rate) {
        coefficient = 1.0 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate);
        const double r2 = (1.0 - coefficient) * (1.0 - coefficient);
        const double power = std::pow(coefficient, 4) * (1.0 + r2) / std::pow(1.0 - r2, 3);
        gain = 1.0 / std::sqrt(power);
    }
    double next(Noise& noise) {
        first += coefficient * (noise.next() - first);
        second += coefficient * (first - second);
        return second * gain;
    }
};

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

// Pitch and envelope are worked out once a block and ramped linearly within it.
void addTone(const Instrument& in, const Tone& tone, double held, int rate, Noise& noise,
             std::vector<float>& buf, long long start) {
    const Envelope env(in, held);
    const auto length = static_cast<long long>(toneSeconds(in, held) * rate);
    const long long end = std::min<long long>(start + length, static_cast<long long>(buf.size()));
    const double spread = in.detune > 0 ? std::exp2(in.detune / 2400.0) : 1.0;
    const double pairLevel = in.detune > 0 ? 0.5 : 1.0;
    double phaseA = 0, phaseB = 0;
    NoiseFilter filter;
    for (long long at = start; at < end; at += kControlSamples) {
        const long long n = std::min(kControlSamples, end - at);
        const double t = static_cast<double>(at - start) / rate;
        const double f = frequency(in, tone, held, t);
        const double level = env.at(t) * pairLevel;
        const double slope = (env.at(t + static_cast<double>(n) / rate) * pairLevel - level) / n;
        float* out = buf.data() + at;
        if (in.wave == Wave::Noise) {
            filter.tune(f, rate);
            for (long long i = 0; i < n; ++i) {
                out[i] += static_cast<float>(filter.next(noise) * (level + slope * i));
            }
            continue;
        }
        addBlock(in.wave, phaseA, f * spread / rate, out, n, level, slope);
        if (in.detune > 0) addBlock(in.wave, phaseB, f / spread / rate, out, n, level, slope);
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
        const double fade = std::min({1.0, t / 0.0005, (seconds - t) / 0.01});  // no clicks
        buf[static_cast<std::size_t>(i)] += static_cast<float>(v * fade);
    }
}

}  // namespace engine::synth

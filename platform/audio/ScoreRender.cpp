#include "platform/audio/ScoreRender.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/NoteRender.h"

namespace engine::synth {

namespace {

constexpr double kFilterTail = 0.02;       // seconds a low-pass rings after its input stops
constexpr double kEchoSilence = 0.001;     // echo repeats below this level are dropped
constexpr float kTrailingSilence = 1e-5f;  // one-shot clips are trimmed below this

double heldSeconds(const Score& score, const Track& track, const Note& note) {
    return note.beats * track.instrument.gate * score.secondsPerBeat();
}

double noteSeconds(const Score& score, const Track& track, const Note& note) {
    double longest = 0;
    for (const Tone& tone : note.tones) {
        longest =
            std::max(longest, tone.drum == Drum::None
                                  ? toneSeconds(track.instrument, heldSeconds(score, track, note))
                                  : drumSeconds(tone.drum));
    }
    return longest;
}

double echoSeconds(const Score& score, const Instrument& in) {
    if (in.echoBeats <= 0 || in.echoFeedback <= 0) return 0;
    const double repeats = std::ceil(std::log(kEchoSilence) / std::log(in.echoFeedback));
    return repeats * in.echoBeats * score.secondsPerBeat();
}

std::size_t trackSamples(const Score& score, const Track& track) {
    return static_cast<std::size_t>(std::ceil(trackSeconds(score, track) * score.sampleRate)) + 1;
}

}  // namespace

double trackSeconds(const Score& score, const Track& track) {
    double end = 0;
    for (const Note& note : track.notes) {
        end = std::max(end,
                       note.startBeat * score.secondsPerBeat() + noteSeconds(score, track, note));
    }
    return end + kFilterTail + echoSeconds(score, track.instrument);
}

namespace {

// Two-pole Butterworth low-pass.
void lowPass(std::vector<float>& buf, double cutoff, int rate) {
    const double w = 6.283185307179586 * std::min(cutoff, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2.0 * 0.7071067811865476);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 - c) / 2.0 / a0, b1 = (1.0 - c) / a0, b2 = b0;
    const double a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : buf) {
        const double y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void echo(std::vector<float>& buf, double delaySeconds, double feedback, int rate) {
    const auto delay = static_cast<std::size_t>(std::llround(delaySeconds * rate));
    if (delay == 0) return;
    for (std::size_t i = delay; i < buf.size(); ++i) {
        buf[i] += static_cast<float>(feedback * buf[i - delay]);
    }
}

void renderTrack(const Score& score, const Track& track, std::uint32_t seed,
                 std::vector<float>& buf) {
    const Instrument& in = track.instrument;
    buf.assign(trackSamples(score, track), 0.0f);
    Noise noise(seed);
    for (const Note& note : track.notes) {
        const long long start = score.sampleAt(note.startBeat);
        for (const Tone& tone : note.tones) {
            if (tone.drum == Drum::None) {
                addTone(in, tone, heldSeconds(score, track, note), score.sampleRate, noise, buf,
                        start);
            } else {
                addDrum(tone.drum, score.sampleRate, noise, buf, start);
            }
        }
    }
    if (in.lowpass > 0) lowPass(buf, in.lowpass, score.sampleRate);
    if (echoSeconds(score, in) > 0) {
        echo(buf, in.echoBeats * score.secondsPerBeat(), in.echoFeedback, score.sampleRate);
    }
}

// Folds everything past the loop end back onto the start, so the loop point is seamless.
// In place: a tune is megabytes, and a second buffer would double the peak.
void wrapInto(std::vector<float>& mix, std::size_t loopLength) {
    if (mix.size() < loopLength) mix.resize(loopLength, 0.0f);
    for (std::size_t i = loopLength; i < mix.size(); ++i) mix[i % loopLength] += mix[i];
    mix.resize(loopLength);
}

void trimSilence(std::vector<float>& mix) {
    std::size_t end = mix.size();
    while (end > 0 && std::fabs(mix[end - 1]) < kTrailingSilence) --end;
    mix.resize(end);
}

void normalize(std::vector<float>& mix, double peakDb) {
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : mix) s *= gain;
}

}  // namespace

ScoreRenderer::ScoreRenderer(const Score& score) : score_(score) {}

bool ScoreRenderer::done() const {
    return next_ >= score_.tracks.size();
}

void ScoreRenderer::renderNextTrack() {
    if (done()) return;
    const Track& track = score_.tracks[next_];
    const auto seed = static_cast<std::uint32_t>(0x9E3779B9u * (next_ + 1));
    ++next_;
    renderTrack(score_, track, seed, scratch_);
    if (scratch_.size() > mix_.size()) mix_.resize(scratch_.size(), 0.0f);
    const auto volume = static_cast<float>(track.instrument.volume);
    for (std::size_t s = 0; s < scratch_.size(); ++s) mix_[s] += scratch_[s] * volume;
}

void ScoreRenderer::finish(AudioClip& out) {
    while (!done()) renderNextTrack();
    std::vector<float>().swap(scratch_);
    if (score_.loopBars > 0) {
        wrapInto(mix_, static_cast<std::size_t>(score_.loopSamples()));
    } else {
        trimSilence(mix_);
    }
    if (score_.normalize) normalize(mix_, score_.peakDb);
    out.sampleRate = score_.sampleRate;
    out.setLevels(mix_);
    std::vector<float>().swap(mix_);
}

void renderScore(const Score& score, AudioClip& out) {
    ScoreRenderer(score).finish(out);
}

}  // namespace engine::synth

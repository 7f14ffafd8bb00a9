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

void trimSilence(std::vector<float>& mix) {
    std::size_t end = mix.size();
    while (end > 0 && std::fabs(mix[end - 1]) < kTrailingSilence) --end;
    mix.resize(end);
}

}  // namespace

ScoreRenderer::ScoreRenderer(const Score& score) : score_(score) {}

bool ScoreRenderer::done() const {
    return stage_ == Stage::Done;
}

std::size_t ScoreRenderer::work(std::size_t budget) {
    std::size_t spent = 0;
    while (spent < budget && !done()) spent += step(budget - spent);
    return spent;
}

void ScoreRenderer::finish(AudioClip& out) {
    while (!done()) step(static_cast<std::size_t>(-1));
    out.sampleRate = score_.sampleRate;
    out.samples = std::move(samples_);
}

// The next part of a pass over [at_, end): `body(from, to)` on at most `budget` samples, then
// `after()` once the pass is through.
template <class Body, class After>
std::size_t ScoreRenderer::pass(std::size_t end, std::size_t budget, Body body, After after) {
    const std::size_t from = at_;
    at_ += std::min(budget, end - at_);
    body(from, at_);
    const std::size_t spent = at_ - from;
    if (at_ == end) after();
    return spent;
}

// One piece of the current stage, or the move to the next stage (no units).
std::size_t ScoreRenderer::step(std::size_t budget) {
    float* const buf = scratch_.data();
    float* const mix = mix_.data();
    switch (stage_) {
        case Stage::Start:
            if (score_.tracks.empty()) {
                afterTracks();
            } else {
                beginTrack();
            }
            return 0;
        case Stage::Notes:
            return renderNotes(budget);
        case Stage::Filter:
            return pass(
                scratch_.size(), budget,
                [&](auto from, auto to) { filter_.run(buf + from, buf + to); },
                [&] { afterFilter(); });
        case Stage::Echo:
            return pass(
                scratch_.size(), budget,
                [&, feedback = track().instrument.echoFeedback](auto from, auto to) {
                    for (std::size_t i = from; i < to; ++i)
                        buf[i] += static_cast<float>(feedback * buf[i - delay_]);
                },
                [&] { beginAdd(); });
        case Stage::Add:
            return pass(
                scratch_.size(), budget,
                [&, volume = static_cast<float>(track().instrument.volume)](auto from, auto to) {
                    for (std::size_t i = from; i < to; ++i) mix[i] += buf[i] * volume;
                },
                [&] { nextTrack(); });
        case Stage::Fold:
            // Everything past the loop end onto the start, so the loop point is seamless. In
            // place: a tune is megabytes, and a second buffer would double the peak.
            return pass(
                mix_.size(), budget,
                [&, loop = static_cast<std::size_t>(score_.loopSamples())](auto from, auto to) {
                    for (std::size_t i = from; i < to; ++i) mix[i % loop] += mix[i];
                },
                [&] { afterFold(); });
        case Stage::Peak:
            return pass(
                mix_.size(), budget,
                [&](auto from, auto to) {
                    for (std::size_t i = from; i < to; ++i)
                        peak_ = std::max(peak_, std::fabs(mix[i]));
                },
                [&] { afterPeak(); });
        case Stage::Convert:
            return pass(
                mix_.size(), budget,
                [&](auto from, auto to) {
                    for (std::size_t i = from; i < to; ++i) samples_[i] = toSample(mix[i] * gain_);
                },
                [&] {
                    std::vector<float>().swap(mix_);
                    stage_ = Stage::Done;
                });
        case Stage::Done:
            return 0;
    }
    return 0;
}

void ScoreRenderer::nextTrack() {
    ++track_;
    if (track_ < score_.tracks.size()) {
        beginTrack();
    } else {
        afterTracks();
    }
}

void ScoreRenderer::afterFold() {
    mix_.resize(static_cast<std::size_t>(score_.loopSamples()));
    beginPeak();
}

void ScoreRenderer::afterPeak() {
    if (peak_ > 0) gain_ = static_cast<float>(std::pow(10.0, score_.peakDb / 20.0) / peak_);
    beginConvert();
}

// Tone by tone, in order (they share the track's noise), until the budget is spent: a chord's
// tones may fall in different slices, a tone never does.
std::size_t ScoreRenderer::renderNotes(std::size_t budget) {
    const Track& t = track();
    std::size_t spent = 0;
    for (; note_ < t.notes.size() && spent < budget; tone_ = 0, ++note_) {
        const Note& note = t.notes[note_];
        const long long start = score_.sampleAt(note.startBeat);
        for (; tone_ < note.tones.size() && spent < budget; ++tone_) {
            const Tone& tone = note.tones[tone_];
            const double seconds = tone.drum == Drum::None
                                       ? toneSeconds(t.instrument, heldSeconds(score_, t, note))
                                       : drumSeconds(tone.drum);
            spent += static_cast<std::size_t>(seconds * score_.sampleRate) + 1;
            if (tone.drum == Drum::None) {
                addTone(t.instrument, tone, heldSeconds(score_, t, note), score_.sampleRate, noise_,
                        scratch_, start);
            } else {
                addDrum(tone.drum, score_.sampleRate, noise_, scratch_, start);
            }
        }
        if (tone_ < note.tones.size()) return spent;  // the rest of the chord next time
    }
    if (note_ == t.notes.size()) afterNotes();
    return spent;
}

void ScoreRenderer::beginTrack() {
    scratch_.assign(trackSamples(score_, track()), 0.0f);
    noise_ = Noise(static_cast<std::uint32_t>(0x9E3779B9u * (track_ + 1)));
    note_ = 0;
    stage_ = Stage::Notes;
}

void ScoreRenderer::afterNotes() {
    const Instrument& in = track().instrument;
    if (!(in.lowpass > 0)) return afterFilter();
    const int rate = score_.sampleRate;
    const double w = 6.283185307179586 * std::min(in.lowpass, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2.0 * 0.7071067811865476);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    filter_ = {};
    filter_.b0 = (1.0 - c) / 2.0 / a0;
    filter_.b1 = (1.0 - c) / a0;
    filter_.b2 = filter_.b0;
    filter_.a1 = -2.0 * c / a0;
    filter_.a2 = (1.0 - alpha) / a0;
    at_ = 0;
    stage_ = Stage::Filter;
}

void ScoreRenderer::LowPass::run(float* from, float* to) {
    for (float* s = from; s != to; ++s) {
        const double y = b0 * *s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = *s;
        y2 = y1;
        y1 = y;
        *s = static_cast<float>(y);
    }
}

void ScoreRenderer::afterFilter() {
    const Instrument& in = track().instrument;
    delay_ = echoSeconds(score_, in) > 0
                 ? static_cast<std::size_t>(
                       std::llround(in.echoBeats * score_.secondsPerBeat() * score_.sampleRate))
                 : 0;
    if (delay_ == 0 || delay_ >= scratch_.size()) return beginAdd();
    at_ = delay_;
    stage_ = Stage::Echo;
}

void ScoreRenderer::beginAdd() {
    if (scratch_.size() > mix_.size()) mix_.resize(scratch_.size(), 0.0f);
    at_ = 0;
    stage_ = Stage::Add;
}

void ScoreRenderer::afterTracks() {
    std::vector<float>().swap(scratch_);
    if (score_.loopBars > 0) {
        const auto loop = static_cast<std::size_t>(score_.loopSamples());
        if (mix_.size() < loop) mix_.resize(loop, 0.0f);
        at_ = loop;
        stage_ = Stage::Fold;
        return;
    }
    trimSilence(mix_);
    beginPeak();
}

void ScoreRenderer::beginPeak() {
    if (!score_.normalize) return beginConvert();
    at_ = 0;
    stage_ = Stage::Peak;
}

void ScoreRenderer::beginConvert() {
    samples_.assign(mix_.size(), 0);
    at_ = 0;
    stage_ = Stage::Convert;
}

void renderScore(const Score& score, AudioClip& out) {
    ScoreRenderer(score).finish(out);
}

}  // namespace engine::synth

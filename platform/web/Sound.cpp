#include <emscripten.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/Backend.h"
#include "platform/audio/Mixer.h"

// From web/sound.js: the page's Web Audio graph.
extern "C" {
int fc_sound_open(const float* curve, int points, float range);
int fc_sound_clip(int samples, int rate);
void fc_sound_fill(int clip, const float* levels, int count, int offset);
void fc_sound_forget(int clip);
void fc_sound_start(int voice, int clip, double seconds, int loop, float gain);
void fc_sound_set(int voice, int loop, float gain);
void fc_sound_stop(int voice);
}

namespace engine {

namespace {

// The sum passes through the mixer's own soft limit, sampled over [-kRange, kRange].
constexpr float kRange = 4;
constexpr int kCurvePoints = 4097;
constexpr std::size_t kChunk = 1 << 15;  // samples converted at a time on the way out

// The page plays each voice from its clip's AudioBuffer: the audio thread mixes, and the main
// thread works only when a voice starts, stops or changes, or a clip is first heard.
class WebSound : public HostSound {
  public:
    void follow(const Mixer& mixer) override {
        if (&mixer != following_) {  // another engine's sound (a playback, and back): afresh
            for (const auto& entry : playing_) fc_sound_stop(entry.first);
            playing_.clear();
            following_ = &mixer;
        }
        const std::vector<Mixer::Sounding> now = mixer.sounding();
        for (auto it = playing_.begin(); it != playing_.end();) {
            const bool still = std::any_of(now.begin(), now.end(), [&](const Mixer::Sounding& s) {
                return s.voice == it->first;
            });
            if (still) {
                ++it;
                continue;
            }
            fc_sound_stop(it->first);
            it = playing_.erase(it);
        }
        for (const Mixer::Sounding& s : now) update(s);
        forgetGone();
    }

  private:
    struct Playing {
        const AudioClip* clip;
        unsigned starts;
        float gain;
        bool loop;
    };
    struct Handed {
        std::weak_ptr<const AudioClip> clip;
        int id;
    };

    void update(const Mixer::Sounding& s) {
        auto it = playing_.find(s.voice);
        if (it == playing_.end() || it->second.clip != s.clip.get() ||
            it->second.starts != s.starts) {
            fc_sound_start(s.voice, idOf(s.clip), s.seconds, s.loop, s.gain);
            playing_[s.voice] = {s.clip.get(), s.starts, s.gain, s.loop};
            return;
        }
        Playing& p = it->second;
        if (p.gain == s.gain && p.loop == s.loop) return;
        fc_sound_set(s.voice, s.loop, s.gain);
        p.gain = s.gain;
        p.loop = s.loop;
    }

    // Hands a clip to the page the first time it sounds, converted a chunk at a time so the
    // game's memory never holds a float copy of a whole tune.
    int idOf(const std::shared_ptr<const AudioClip>& clip) {
        auto it = handed_.find(clip.get());
        if (it != handed_.end() && !it->second.clip.expired()) return it->second.id;
        if (it != handed_.end()) fc_sound_forget(it->second.id);
        const std::vector<std::int16_t>& samples = clip->samples;
        const int id = fc_sound_clip(static_cast<int>(samples.size()), clip->sampleRate);
        std::vector<float> levels;
        for (std::size_t at = 0; at < samples.size(); at += kChunk) {
            const std::size_t n = std::min(kChunk, samples.size() - at);
            levels.resize(n);
            std::transform(samples.begin() + at, samples.begin() + at + n, levels.begin(), toLevel);
            fc_sound_fill(id, levels.data(), static_cast<int>(n), static_cast<int>(at));
        }
        handed_[clip.get()] = {clip, id};
        return id;
    }

    // A clip the game no longer holds is let go by the page too.
    void forgetGone() {
        for (auto it = handed_.begin(); it != handed_.end();) {
            if (!it->second.clip.expired()) {
                ++it;
                continue;
            }
            fc_sound_forget(it->second.id);
            it = handed_.erase(it);
        }
    }

    const Mixer* following_ = nullptr;  // only compared: which engine's voices playing_ holds
    std::map<int, Playing> playing_;
    std::map<const AudioClip*, Handed> handed_;
};

}  // namespace

std::unique_ptr<HostSound> openHostSound() {
    std::vector<float> curve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const float x = kRange * (2.0f * static_cast<float>(i) / (kCurvePoints - 1) - 1.0f);
        curve[static_cast<std::size_t>(i)] = Mixer::softLimit(x);
    }
    if (!fc_sound_open(curve.data(), kCurvePoints, kRange)) return nullptr;
    return std::make_unique<WebSound>();
}

}  // namespace engine

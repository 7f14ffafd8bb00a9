#include "platform/audio/Mixer.h"

#include <cmath>
#include <cstddef>

#include "platform/audio/ClipQueue.h"

namespace engine {

namespace {

float sampleAt(const std::vector<std::int16_t>& s, double pos, bool loop) {
    const auto i = static_cast<std::size_t>(pos);
    const auto frac = static_cast<float>(pos - static_cast<double>(i));
    const float a = toLevel(s[i]);
    const float b = i + 1 < s.size() ? toLevel(s[i + 1]) : (loop ? toLevel(s[0]) : 0.0f);
    return a + (b - a) * frac;
}

bool playable(const AudioClip& clip) {
    return clip.sampleRate > 0 && !clip.samples.empty();
}

}  // namespace

// Linear up to the knee, then bends smoothly toward a ceiling just under full scale.
float Mixer::softLimit(float x) {
    constexpr float knee = 0.8f;
    constexpr float ceiling = 0.98f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return x < 0 ? -bent : bent;
}

Mixer::~Mixer() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : voices_) setPlaying(entry.second, false);
}

// The clip queue counts the voices sounding each clip: a tune no voice sounds may give its
// samples back, so a voice is counted before it reads them.
void Mixer::setPlaying(Voice& v, bool on) {
    if (v.playing == on) return;
    v.playing = on;
    if (v.clip) clip_queue::sounding(*v.clip, on ? 1 : -1);
}

int Mixer::addVoice() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void Mixer::removeVoice(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) setPlaying(*v, false);
    voices_.erase(voice);
}

void Mixer::setClip(int voice, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) {
        setPlaying(*v, false);
        v->clip = std::move(clip);
        v->position = 0;
    }
}

void Mixer::play(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) {
        v->position = 0;
        setPlaying(*v, v->clip != nullptr);
        if (v->clip && v->clip->ready.get() && !playable(*v->clip)) setPlaying(*v, false);
        ++v->starts;
    }
}

void Mixer::stop(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) {
        setPlaying(*v, false);
        v->position = 0;
    }
}

void Mixer::setLoop(int voice, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) v->loop = loop;
}

void Mixer::setMute(int voice, bool mute) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) v->mute = mute;
}

void Mixer::setVolume(int voice, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(voice)) v->volume = volume;
}

bool Mixer::isPlaying(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(voice);
    return v && v->playing;
}

long long Mixer::position(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(voice);
    return v ? static_cast<long long>(v->position) : 0;
}

void Mixer::mix(float* out, int frames, int outputRate) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (frames <= 0) return;
    for (int i = 0; i < 2 * frames; ++i) out[i] = 0.0f;
    if (outputRate <= 0) return;
    for (auto& entry : voices_) {
        Voice& v = entry.second;
        if (!v.playing || waiting(v)) continue;
        const double step = static_cast<double>(v.clip->sampleRate) / outputRate;
        if (v.mute) {
            moveOn(v, step * frames);
        } else {
            addInto(v, out, frames, step);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = softLimit(out[i]);
}

void Mixer::advance(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!(seconds > 0)) return;  // time never runs backwards, and NaN is no time
    for (auto& entry : voices_) {
        Voice& v = entry.second;
        if (v.playing && !waiting(v)) moveOn(v, seconds * v.clip->sampleRate);
    }
}

std::vector<Mixer::Sounding> Mixer::sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Sounding> out;
    for (const auto& [id, v] : voices_) {
        if (!v.playing || !v.clip->ready.get() || !playable(*v.clip)) continue;
        out.push_back({id, v.clip, v.position / v.clip->sampleRate, v.mute ? 0.0f : v.volume,
                       v.loop, v.starts});
    }
    return out;
}

bool Mixer::waiting(Voice& v) {
    if (!v.clip->ready.get()) return true;
    if (!playable(*v.clip)) setPlaying(v, false);
    return !v.playing;
}

void Mixer::moveOn(Voice& v, double samples) {
    const auto length = static_cast<double>(v.clip->samples.size());
    v.position += samples;
    if (v.position < length) return;
    if (v.loop) {
        v.position = std::fmod(v.position, length);
    } else {
        setPlaying(v, false);
        v.position = 0;
    }
}

void Mixer::addInto(Voice& v, float* out, int frames, double step) {
    const std::vector<std::int16_t>& s = v.clip->samples;
    for (int f = 0; f < frames && v.playing; ++f) {
        const float x = sampleAt(s, v.position, v.loop) * v.volume;
        out[2 * f] += x;
        out[2 * f + 1] += x;
        moveOn(v, step);
    }
}

Mixer::Voice* Mixer::find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const Mixer::Voice* Mixer::find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine

#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// Sums any number of voices, each bound to one clip, into interleaved stereo.
// Every member locks: the device callback calls mix() on its own thread while the
// main thread drives the voices. Unknown voice ids are ignored (reads give false / 0).
class Mixer {
  public:
    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();
    // Adds a silent voice with no clip, volume 1, loop and mute off; gives its id.
    int addVoice();
    void removeVoice(int voice);
    // Binds a clip (or none); stops the voice and rewinds it.
    void setClip(int voice, std::shared_ptr<const AudioClip> clip);
    // Starts from the first sample, also when already playing. No clip: stays stopped.
    void play(int voice);
    // Stops and rewinds.
    void stop(int voice);
    // Takes effect at once: a playing voice wraps at its end only while loop is on.
    void setLoop(int voice, bool loop);
    // A muted voice keeps moving through its clip but adds silence.
    void setMute(int voice, bool mute);
    void setVolume(int voice, float volume);

    bool isPlaying(int voice) const;
    // Current position in samples of the voice's clip.
    long long position(int voice) const;

    // Writes frames of interleaved stereo (overwriting out), resampling each clip to
    // outputRate linearly and soft-limiting the sum so it never reaches full scale.
    void mix(float* outStereoInterleaved, int frames, int outputRate);
    // Moves every playing voice on by simulated time without producing samples.
    void advance(double seconds);

    // What a host that plays each clip itself (a browser's Web Audio) needs of a voice.
    struct Sounding {
        int voice = 0;
        std::shared_ptr<const AudioClip> clip;  // ready and playable
        double seconds = 0;                     // position in the clip
        float gain = 0;                         // 0 while muted
        bool loop = false;
        unsigned starts = 0;  // counts play(): a new count is a fresh start from `seconds`
    };
    // The voices that sound now, by id; a voice waiting for its clip is not among them.
    std::vector<Sounding> sounding() const;
    // The curve the sum passes through before it leaves the mixer.
    static float softLimit(float x);

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip samples, fractional for resampling
        float volume = 1;
        bool playing = false;
        bool loop = false;
        bool mute = false;
        unsigned starts = 0;
    };

    static void setPlaying(Voice& v, bool on);
    // A voice whose clip is still being synthesised waits at its start; an empty one stops.
    static bool waiting(Voice& v);

    static void moveOn(Voice& v, double samples);
    static void addInto(Voice& v, float* out, int frames, double step);
    Voice* find(int voice);
    const Voice* find(int voice) const;

    mutable std::mutex mutex_;
    std::map<int, Voice> voices_;
    int nextId_ = 1;
};

}  // namespace engine

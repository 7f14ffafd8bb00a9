#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"

namespace engine {

class Mixer;

// Plays one clip on its own voice of the engine's mixer. Play restarts from the beginning,
// also while playing; loop and mute take effect at once; a muted source keeps its position.
class AudioSource : public Behaviour {
  public:
    AudioSource();  // takes a voice of the current engine's mixer
    ~AudioSource() override;

    bool playOnAwake = true;  // plays when its object first becomes active

    void setClip(ClipRef clip);  // stops and rewinds
    const ClipRef& clip() const { return clip_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setMute(bool mute);
    bool mute() const { return mute_; }
    void setVolume(float volume);
    float volume() const { return volume_; }

    void Play();
    void Stop();
    bool isPlaying() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    Mixer* mixer_;  // the engine destroys its objects before its mixer
    int voice_;
    ClipRef clip_;
    bool loop_ = false, mute_ = false;
    float volume_ = 1;
};

}  // namespace engine

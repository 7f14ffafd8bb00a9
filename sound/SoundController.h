#pragma once
#include <cstdint>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}

// The single owner of every sound: one audio source per clip, created once and reused. The
// first controller registers itself and survives scene loads; a later one removes itself.
class SoundController : public engine::Behaviour {
  public:
    enum CLIP : int32_t {
        MAINMENU_MORNING = 0,
        MAINMENU_NIGHT = 1,
        BACKGROUND_MORNING = 2,
        BACKGROUND_NIGHT = 3,
        CLICK = 4,
        EAT = 5,
        COMBO = 6,
        CLEAR = 7,
        SEVENT = 8,
        WIN = 9,
        FAIL = 10,
        TICK = 11  // each of a level's last seconds
    };

    static engine::Ref<SoundController>& Intance();

    engine::ClipRef MainMenuMorning;
    engine::ClipRef MainMenuNight;
    engine::ClipRef BackGroundMorning;
    engine::ClipRef BackGroundNight;
    engine::ClipRef Click;
    engine::ClipRef Eat;
    engine::ClipRef Combo;
    engine::ClipRef Clear;
    engine::ClipRef Seven;
    engine::ClipRef Win;
    engine::ClipRef Fail;
    engine::ClipRef Tick;

    void Awake() override;
    void Start() override;

    void Play(CLIP clip);
    void Play(CLIP clip, bool loop);
    void StopClip(CLIP clip);
    void StopAll();
    void StopAll(bool mute);
    void Test();

    // The source a member plays on (the click source for values outside the enumeration);
    // null before the first frame.
    engine::AudioSource* sourceOf(CLIP clip) const { return GetClip(clip); }
    size_t sourceCount() const { return ListAudio.size(); }

  private:
    engine::AudioSource* GetClip(CLIP clip) const;
    engine::Ref<engine::AudioSource> getAudioSource(const engine::ClipRef& clip);
    void Init();

    engine::Ref<engine::AudioSource> AudioSrMenuMoning;
    engine::Ref<engine::AudioSource> AudioSrMenuNight;
    engine::Ref<engine::AudioSource> AudioSrBGMoning;
    engine::Ref<engine::AudioSource> AudioSrBGNight;
    engine::Ref<engine::AudioSource> AudioSrClick;
    engine::Ref<engine::AudioSource> AudioSrEat;
    engine::Ref<engine::AudioSource> AudioSrCombo;
    engine::Ref<engine::AudioSource> AudioSrClear;
    engine::Ref<engine::AudioSource> AudioSrSeven;
    engine::Ref<engine::AudioSource> AudioSrWin;
    engine::Ref<engine::AudioSource> AudioSrFail;
    engine::Ref<engine::AudioSource> AudioSrTick;
    std::vector<engine::Ref<engine::AudioSource>> ListAudio;
};

/*
 * Plays the game's sounds through one audio source per clip, all attached to the controller's own
 * object. Awake settles which controller is the registered one, and Start then creates the sources
 * and lists them. Play and StopClip pick a source through GetClip, while both StopAll overloads
 * walk ListAudio.
 */
#include "sound/SoundController.h"

#include "platform/Api.h"
#include "platform/components/AudioSource.h"
#include "state/GameState.h"

using engine::AudioSource;
using engine::Ref;

// The reference lives in the current engine's GameState, so a new engine starts with no
// controller.
Ref<SoundController>& SoundController::Intance() {
    return GameState::current().soundController;
}

void SoundController::Awake() {
    if (Intance()) {
        // Removes the whole object, not just this component. The return keeps the duplicate from
        // replacing the registered controller.
        engine::DestroyImmediate(gameObject());  // never reaches its first frame
        return;
    }
    Intance() = ref<SoundController>();
    engine::DontDestroyOnLoad(gameObject());
}

void SoundController::Start() {
    Init();
    ListAudio.clear();
    // Init must come first, since this collects what is on the object by now, including any source
    // that was there before Init.
    for (AudioSource* s : gameObject().GetComponents<AudioSource>()) ListAudio.emplace_back(s);
}

void SoundController::Init() {
    AudioSrMenuMoning = getAudioSource(MainMenuMorning);
    AudioSrMenuNight = getAudioSource(MainMenuNight);
    AudioSrBGMoning = getAudioSource(BackGroundMorning);
    AudioSrBGNight = getAudioSource(BackGroundNight);
    AudioSrEat = getAudioSource(Eat);
    AudioSrClick = getAudioSource(Click);
    AudioSrCombo = getAudioSource(Combo);
    AudioSrClear = getAudioSource(Clear);
    AudioSrSeven = getAudioSource(Seven);
    AudioSrWin = getAudioSource(Win);
    AudioSrFail = getAudioSource(Fail);
    AudioSrTick = getAudioSource(Tick);
}

Ref<AudioSource> SoundController::getAudioSource(const engine::ClipRef& clip) {
    AudioSource& source = gameObject().AddComponent<AudioSource>();
    source.setClip(clip);
    // Keeps a new source silent until Play asks for it.
    source.playOnAwake = false;
    return source.ref<AudioSource>();
}

AudioSource* SoundController::GetClip(CLIP clip) const {
    switch (clip) {
        case MAINMENU_MORNING:
            return AudioSrMenuMoning.get();
        case MAINMENU_NIGHT:
            return AudioSrMenuNight.get();
        case BACKGROUND_MORNING:
            return AudioSrBGMoning.get();
        case BACKGROUND_NIGHT:
            return AudioSrBGNight.get();
        case EAT:
            return AudioSrEat.get();
        case COMBO:
            return AudioSrCombo.get();
        case CLEAR:
            return AudioSrClear.get();
        case SEVENT:
            return AudioSrSeven.get();
        case WIN:
            return AudioSrWin.get();
        case FAIL:
            return AudioSrFail.get();
        case TICK:
            return AudioSrTick.get();
        // CLICK shares the default branch, so a value outside the enumeration, such as 12, gets
        // the click source.
        case CLICK:
        default:
            return AudioSrClick.get();
    }
}

// A request before the first frame finds no source; it is dropped rather than crashing.
void SoundController::Play(CLIP clip) {
    if (AudioSource* s = GetClip(clip)) s->Play();
}

void SoundController::Play(CLIP clip, bool loop) {
    if (AudioSource* s = GetClip(clip)) {
        s->Play();
        // The loop setting stays on the source. Play(clip) does not touch it, so after Play(TICK,
        // true) a plain Play(TICK) still loops until the two-argument form passes false.
        s->setLoop(loop);
    }
}

void SoundController::StopClip(CLIP clip) {
    if (AudioSource* s = GetClip(clip)) s->Stop();
}

void SoundController::StopAll() {
    for (auto& s : ListAudio)
        if (s) s->Stop();
}

// Unlike StopAll(), this stops nothing: it only sets the mute flag on each source, and passing
// false makes them audible again.
void SoundController::StopAll(bool mute) {
    for (auto& s : ListAudio)
        if (s) s->setMute(mute);
}

void SoundController::Test() {
    if (AudioSrBGMoning) AudioSrBGMoning->Play();
}

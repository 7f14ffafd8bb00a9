#include "platform/components/AudioSource.h"

#include "platform/audio/ClipQueue.h"
#include "platform/core/Engine.h"

namespace engine {

AudioSource::AudioSource() : mixer_(&Engine::current().mixer()), voice_(mixer_->addVoice()) {}

AudioSource::~AudioSource() {
    mixer_->removeVoice(voice_);
}

void AudioSource::setClip(ClipRef clip) {
    clip_ = std::move(clip);
    mixer_->setClip(voice_, clip_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    mixer_->setLoop(voice_, loop);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    mixer_->setMute(voice_, mute);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    mixer_->setVolume(voice_, volume);
}

void AudioSource::Play() {
    if (clip_) clip_queue::need(*clip_);
    mixer_->play(voice_);
}
void AudioSource::Stop() {
    mixer_->stop(voice_);
}
bool AudioSource::isPlaying() const {
    return mixer_->isPlaying(voice_);
}

void AudioSource::Awake() {
    if (playOnAwake && clip_) Play();
}

// A destroyed object stays in memory until the end of the frame: fall silent at once.
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine

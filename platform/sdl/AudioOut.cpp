/*
 * Plays an engine's mixer through an SDL audio device. SDL calls fill whenever it wants more
 * sound, and fill asks the output's current mixer for it; playFrom can switch to another engine
 * while the device runs. The flag audioDeviceAttached is set on the engine being played and
 * cleared when it is left, so that engine must still exist when playFrom or the destructor runs.
 */
#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"

namespace engine {

namespace {
constexpr int kRate = 44100;

void fill(void* user, Uint8* stream, int bytes) {
    auto* out = static_cast<AudioOut*>(user);  // the device closes before the output goes
    // One stereo frame is two floats, so 8192 bytes ask for 1024 frames.
    out->mixer().mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)),
                     kRate);
}
}  // namespace

std::unique_ptr<AudioOut> AudioOut::open(Engine& engine, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioOut> out(new AudioOut(engine));
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = out.get();
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Tells the destructor that there is no device to close and that the subsystem has already
        // been shut down.
        out->engine_ = nullptr;
        return nullptr;
    }
    // The device opens paused, so the flag is set before the first callback.
    engine.audioDeviceAttached = true;
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

AudioOut::AudioOut(Engine& engine) : engine_(&engine), mixer_(&engine.mixer()) {}

void AudioOut::playFrom(Engine& engine) {
    // The lock keeps fill from running while the engine and mixer are being exchanged.
    SDL_LockAudioDevice(device_);
    engine_->audioDeviceAttached = false;  // its mixer follows simulated time again
    engine_ = &engine;
    mixer_ = &engine.mixer();
    engine.audioDeviceAttached = true;
    SDL_UnlockAudioDevice(device_);
}

AudioOut::~AudioOut() {
    if (!engine_) return;  // never opened
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine_->audioDeviceAttached = false;
}

}  // namespace engine

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"

namespace engine {

namespace {
constexpr int kRate = 44100;

void fill(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);  // the device closes before the engine goes
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)),
               kRate);
}
}  // namespace

std::unique_ptr<AudioOut> AudioOut::open(Engine& engine, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = &engine.mixer();
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioOut> out(new AudioOut(engine, device));
    engine.audioDeviceAttached = true;
    SDL_PauseAudioDevice(device, 0);
    return out;
}

AudioOut::AudioOut(Engine& engine, unsigned device) : engine_(engine), device_(device) {}

AudioOut::~AudioOut() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine_.audioDeviceAttached = false;
}

}  // namespace engine

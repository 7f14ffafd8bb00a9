#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace {

const char* const kClips[] = {"menu_morning", "menu_night", "level_morning", "level_night",
                              "click",        "eat",        "combo",         "clear",
                              "seven",        "win",        "fail"};

std::string scoreText(const std::string& name) {
    std::ifstream in(std::string(FC_CONTENT_DIR) + "/audio/" + name + ".score");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the game pays at start-up: rendering all eleven clips.
void BM_SynthesizeAllClips(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const char* name : kClips) texts.push_back(scoreText(name));
    for (auto _ : state) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            engine::AudioClip clip;
            std::string error;
            if (!engine::synthesize(texts[i], kClips[i], clip, error))
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeOneClip(benchmark::State& state) {
    const std::string name = kClips[state.range(0)];
    const std::string text = scoreText(name);
    state.SetLabel(name);
    for (auto _ : state) {
        engine::AudioClip clip;
        std::string error;
        engine::synthesize(text, name, clip, error);
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_SynthesizeOneClip)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// One second of device output with all eleven voices playing, in 512-frame callbacks.
void BM_MixElevenVoicesOneSecond(benchmark::State& state) {
    engine::Mixer mixer;
    for (int i = 0; i < 11; ++i) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->sampleRate = i % 2 ? 22050 : 44100;  // half of them resampled
        clip->samples.assign(44100, engine::toSample(0.1f));
        const int voice = mixer.addVoice();
        mixer.setClip(voice, clip);
        mixer.setLoop(voice, true);
        mixer.play(voice);
    }
    std::vector<float> out(2 * 512);
    for (auto _ : state) {
        for (int done = 0; done < 48000; done += 512) mixer.mix(out.data(), 512, 48000);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixElevenVoicesOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

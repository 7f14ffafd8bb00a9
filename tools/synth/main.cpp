// fc_synth IN.score OUT.wav: renders a score to a WAV file for checking by ear or with sox.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/audio/Synth.h"
#include "platform/audio/Wav.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fc_synth IN.score OUT.wav\n");
        return 2;
    }
    engine::AudioClip clip;
    std::string error;
    if (!engine::synthesizeFile(argv[1], clip, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const engine::WavResult written = engine::writeWav(argv[2], clip);
    if (!written.ok) {
        std::fprintf(stderr, "%s\n", written.error.c_str());
        return 1;
    }
    float peak = 0;
    for (std::int16_t s : clip.samples) peak = std::fmax(peak, std::fabs(engine::toLevel(s)));
    std::printf("%s: %zu samples, %.3f s, peak %.2f dBFS\n", clip.name.c_str(), clip.samples.size(),
                clip.seconds(), 20.0 * std::log10(peak + 1e-12));
    return 0;
}

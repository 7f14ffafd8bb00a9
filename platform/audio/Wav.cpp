#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/audio/ClipName.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t readLe(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void writeLe(std::string& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

WavResult fail(const std::string& source, const std::string& what) {
    return WavResult{false, source + ": " + what};
}

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Checks the fmt chunk; gives an empty string when it is 16-bit PCM, mono or stereo.
std::string checkFormat(const std::string& b, std::size_t at, std::uint32_t size, Format& f) {
    if (size < 16) return "bad header: fmt chunk is " + std::to_string(size) + " bytes";
    const auto tag = static_cast<std::uint16_t>(readLe(b, at, 2));
    f.channels = static_cast<int>(readLe(b, at + 2, 2));
    f.rate = static_cast<int>(readLe(b, at + 4, 4));
    f.bits = static_cast<int>(readLe(b, at + 14, 2));
    bool pcm = tag == kFormatPcm;
    if (tag == kFormatExtensible && size >= 26) pcm = readLe(b, at + 24, 2) == kFormatPcm;
    if (!pcm) return "unsupported format: encoding " + std::to_string(tag) + " (only PCM is read)";
    if (f.bits != 16) {
        return "unsupported format: " + std::to_string(f.bits) + "-bit samples (only 16-bit)";
    }
    if (f.channels != 1 && f.channels != 2) {
        return "unsupported format: " + std::to_string(f.channels) + " channels (mono or stereo)";
    }
    if (f.rate <= 0) return "bad header: sample rate is 0";
    return "";
}

void decodeSamples(const std::string& b, std::size_t at, std::uint32_t size, const Format& f,
                   AudioClip& out) {
    const std::size_t frames = size / (2u * static_cast<unsigned>(f.channels));
    out.sampleRate = f.rate;
    out.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < f.channels; ++c) {
            const std::size_t pos = at + (i * f.channels + c) * 2;
            sum += static_cast<std::int16_t>(readLe(b, pos, 2));
        }
        out.samples[i] = static_cast<std::int16_t>(sum / f.channels);
    }
}

}  // namespace

WavResult decodeWav(const std::string& b, const std::string& source, AudioClip& out) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return fail(source, "bad header: not a RIFF/WAVE file");
    }
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = readLe(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) return fail(source, "bad header: " + id + " chunk is cut off");
        if (id == "fmt ") {
            const std::string problem = checkFormat(b, body, size, format);
            if (!problem.empty()) return fail(source, problem);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(source, "bad header: data chunk before fmt chunk");
            out.name = clipNameOf(source);
            decodeSamples(b, body, size, format, out);
            return WavResult{true, ""};
        }
        at = body + size + (size & 1u);
    }
    return fail(source, haveFormat ? "bad header: no data chunk" : "bad header: no fmt chunk");
}

WavResult readWav(const std::string& path, AudioClip& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path, "cannot open file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return decodeWav(bytes.str(), path, out);
}

std::string encodeWav(const AudioClip& clip) {
    const auto dataSize = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string b = "RIFF";
    writeLe(b, 36 + dataSize, 4);
    b += "WAVEfmt ";
    writeLe(b, 16, 4);
    writeLe(b, kFormatPcm, 2);
    writeLe(b, 1, 2);
    writeLe(b, static_cast<std::uint32_t>(clip.sampleRate), 4);
    writeLe(b, static_cast<std::uint32_t>(clip.sampleRate) * 2, 4);
    writeLe(b, 2, 2);
    writeLe(b, 16, 2);
    b += "data";
    writeLe(b, dataSize, 4);
    for (std::int16_t v : clip.samples) writeLe(b, static_cast<std::uint16_t>(v), 2);
    return b;
}

WavResult writeWav(const std::string& path, const AudioClip& clip) {
    if (clip.sampleRate <= 0) return fail(path, "cannot write: sample rate is 0");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return fail(path, "cannot open file for writing");
    const std::string bytes = encodeWav(clip);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return fail(path, "write failed");
    return WavResult{true, ""};
}

}  // namespace engine

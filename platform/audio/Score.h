#pragma once

#include <cmath>
#include <string>
#include <vector>

// The parsed form of a score file (see Synth.h for the text format).
namespace engine::synth {

// No clip of the game is near this long; a score past it is refused (a tie over a thousand whole
// notes would be hours of sound, gigabytes of samples).
constexpr double kMaxClipSeconds = 120;

enum class Wave { Sine, Triangle, Square, Saw, Noise, Drums };
enum class Drum { None, Kick, Snare, Hat };

struct Instrument {
    Wave wave = Wave::Sine;
    double volume = 0.5;
    double attack = 0.005;    // seconds
    double decay = 0.1;       // seconds
    double sustain = 0.8;     // level, 0..1
    double release = 0.1;     // seconds
    double gate = 1.0;        // part of the written length that is held
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    double lowpass = 0;       // cutoff in Hz, 0 = off
    double detune = 0;        // cents between a pair of oscillators, 0 = one oscillator
    double echoBeats = 0;     // echo delay, 0 = off
    double echoFeedback = 0;  // level of each repeat
};

// One sounding element of a note: a pitch (sliding from -> to) or a drum hit.
struct Tone {
    double from = 0;  // Hz
    double to = 0;    // Hz
    Drum drum = Drum::None;
};

struct Note {
    double startBeat = 0;
    double beats = 0;
    std::vector<Tone> tones;  // empty for a rest
};

struct Track {
    std::string name;
    int line = 0;
    Instrument instrument;
    std::vector<Note> notes;
    double beats = 0;  // written length
};

struct Score {
    int sampleRate = 44100;
    double tempo = 120;  // quarter notes a minute
    double beatsPerBar = 4;
    int loopBars = 0;  // 0: a one-shot clip
    bool normalize = false;
    double peakDb = 0;
    std::vector<Track> tracks;

    double secondsPerBeat() const { return 60.0 / tempo; }
    long long sampleAt(double beat) const {
        return std::llround(beat * secondsPerBeat() * sampleRate);
    }
    // The exact sample count of a looping clip.
    long long loopSamples() const { return sampleAt(loopBars * beatsPerBar); }
};

}  // namespace engine::synth

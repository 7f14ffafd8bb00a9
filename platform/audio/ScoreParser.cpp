#include "platform/audio/ScoreParser.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/audio/ScoreRender.h"

namespace engine::synth {

namespace {

constexpr double kEpsilon = 1e-9;

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

bool toNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

bool toInt(const std::string& s, int& v) {
    double d = 0;
    if (!toNumber(s, d) || d != std::floor(d) || std::fabs(d) > 1e6) return false;
    v = static_cast<int>(d);
    return true;
}

bool waveNamed(const std::string& s, Wave& w) {
    static const std::pair<const char*, Wave> waves[] = {
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
        {"saw", Wave::Saw},   {"noise", Wave::Noise},       {"drums", Wave::Drums}};
    for (const auto& entry : waves) {
        if (s != entry.first) continue;
        w = entry.second;
        return true;
    }
    return false;
}

Drum drumNamed(const std::string& s) {
    if (s == "kick") return Drum::Kick;
    if (s == "snare") return Drum::Snare;
    if (s == "hat") return Drum::Hat;
    return Drum::None;
}

// Note names: letter, optional # or b, octave; A4 is 440 Hz.
bool pitchNamed(const std::string& s, double& hz) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int note = semitone[s[0] - 'A'];
    std::size_t at = 1;
    if (s[at] == '#' || s[at] == 'b') note += s[at++] == '#' ? 1 : -1;
    int octave = 0;
    if (!toInt(s.substr(at), octave) || octave < 0 || octave > 9) return false;
    const int midi = 12 * (octave + 1) + note;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// One part of a length: 1 2 4 8 16 32 64, then optional "." (dotted) and "t" (triplet).
bool lengthPart(std::string s, double& beats) {
    double factor = 1;
    if (!s.empty() && s.back() == 't') {
        factor *= 2.0 / 3.0;
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        factor *= 1.5;
        s.pop_back();
    }
    int n = 0;
    if (!toInt(s, n) || n <= 0 || n > 64 || (n & (n - 1)) != 0) return false;
    beats = 4.0 / n * factor;
    return true;
}

// "#" starts a comment at the start of a word only, so F#4 stays a note.
std::string withoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

class Parser {
  public:
    Parser(const std::string& source, Score& score, std::string& error)
        : source_(source), score_(score), error_(error) {}

    bool run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            if (!parseLine(withoutComment(raw))) return false;
        }
        return finish();
    }

  private:
    bool fail(const std::string& what) {
        error_ = source_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }

    bool parseLine(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> t;
        for (std::string w; in >> w;) t.push_back(w);
        if (t.empty()) return true;
        const std::string& key = t[0];
        if (key == "tempo" || key == "loop" || key == "peak" || key == "meter") {
            return t.size() == 2 ? setting(key, t[1]) : fail(key + " takes one value");
        }
        if (key == "track") return trackHeader(t);
        if (score_.tracks.empty()) return fail("unknown keyword '" + key + "'");
        return noteLine(t);
    }

    bool setting(const std::string& key, const std::string& value) {
        double v = 0;
        int n = 0;
        if (key == "tempo") {
            if (!toNumber(value, v) || v < 20 || v > 1000) {
                return fail("tempo must be 20 to 1000 beats a minute, not '" + value + "'");
            }
            score_.tempo = v;
        } else if (key == "loop") {
            if (!toInt(value, n) || n < 1 || n > 256) {
                return fail("loop must be a number of bars from 1 to 256, not '" + value + "'");
            }
            score_.loopBars = n;
        } else if (key == "peak") {
            if (!toNumber(value, v) || v > 0 || v < -60) {
                return fail("peak must be -60 to 0 dBFS, not '" + value + "'");
            }
            score_.normalize = true;
            score_.peakDb = v;
        } else {
            return meter(value);
        }
        return true;
    }

    bool meter(const std::string& value) {
        if (!score_.tracks.empty()) return fail("meter must come before the first track");
        const auto parts = split(value, '/');
        double unit = 0;
        int count = 0;
        if (parts.size() != 2 || !toInt(parts[0], count) || count < 1 || count > 32 ||
            !lengthPart(parts[1], unit)) {
            return fail("meter must look like 4/4 or 6/8, not '" + value + "'");
        }
        score_.beatsPerBar = count * unit;
        return true;
    }

    bool trackHeader(const std::vector<std::string>& t) {
        if (t.size() < 3) return fail("track needs a name and an instrument: track NAME WAVE");
        Track track;
        track.name = t[1];
        track.line = line_;
        if (!waveNamed(t[2], track.instrument.wave)) {
            return fail("unknown instrument '" + t[2] +
                        "' (sine, triangle, square, saw, noise, drums)");
        }
        for (std::size_t i = 3; i < t.size(); ++i) {
            const auto eq = t[i].find('=');
            if (eq == std::string::npos) return fail("expected key=value, not '" + t[i] + "'");
            if (!param(track.instrument, t[i].substr(0, eq), t[i].substr(eq + 1))) return false;
        }
        score_.tracks.push_back(track);
        return true;
    }

    bool param(Instrument& in, const std::string& key, const std::string& value) {
        struct Field {
            const char* name;
            double* target;
            double low, high;
        };
        const Field fields[] = {
            {"volume", &in.volume, 0, 4},        {"attack", &in.attack, 0, 10},
            {"decay", &in.decay, 0, 10},         {"sustain", &in.sustain, 0, 1},
            {"release", &in.release, 0, 10},     {"gate", &in.gate, 0.01, 1},
            {"lowpass", &in.lowpass, 20, 20000}, {"detune", &in.detune, 0, 100}};
        for (const Field& f : fields) {
            if (key != f.name) continue;
            double v = 0;
            if (!toNumber(value, v) || v < f.low || v > f.high) {
                return fail(key + " must be a number from " + number(f.low) + " to " +
                            number(f.high) + ", not '" + value + "'");
            }
            *f.target = v;
            return true;
        }
        if (key == "vibrato") {
            return pair(key, value, in.vibratoRate, 0.1, 20, in.vibratoDepth, 0, 2);
        }
        if (key == "echo") return pair(key, value, in.echoBeats, 0.01, 8, in.echoFeedback, 0, 0.9);
        return fail("unknown track setting '" + key +
                    "' (volume attack decay sustain release gate lowpass detune vibrato echo)");
    }

    bool pair(const std::string& key, const std::string& value, double& a, double aLow,
              double aHigh, double& b, double bLow, double bHigh) {
        const auto parts = split(value, ':');
        double x = 0, y = 0;
        if (parts.size() != 2 || !toNumber(parts[0], x) || !toNumber(parts[1], y) || x < aLow ||
            x > aHigh || y < bLow || y > bHigh) {
            return fail(key + " must be A:B with A " + number(aLow) + " to " + number(aHigh) +
                        " and B " + number(bLow) + " to " + number(bHigh) + ", not '" + value +
                        "'");
        }
        a = x;
        b = y;
        return true;
    }

    static std::string number(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    bool noteLine(std::vector<std::string> t) {
        int repeat = 1;
        if (t.back()[0] == '*') {
            if (!toInt(t.back().substr(1), repeat) || repeat < 1 || repeat > 64) {
                return fail("a repeat must look like *2 (1 to 64), not '" + t.back() + "'");
            }
            t.pop_back();
        }
        for (int r = 0; r < repeat; ++r) {
            if (!notes(t)) return false;
        }
        return true;
    }

    bool notes(const std::vector<std::string>& t) {
        Track& track = score_.tracks.back();
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == "|") {
                if (!barLine(track)) return false;
                continue;
            }
            if (i + 1 >= t.size() || t[i + 1] == "|") {
                return fail("note '" + t[i] + "' has no length (e.g. C4 8)");
            }
            Note note;
            note.startBeat = track.beats;
            if (!noteTones(t[i], track.instrument.wave, note) || !length(t[i + 1], note.beats)) {
                return false;
            }
            track.beats += note.beats;
            if (track.beats * score_.secondsPerBeat() > kMaxClipSeconds) return tooLong(track);
            if (!note.tones.empty()) track.notes.push_back(note);
            ++i;
        }
        return true;
    }

    bool tooLong(const Track& track) {
        return fail("track '" + track.name + "' runs past " + number(kMaxClipSeconds) +
                    " seconds, longer than any clip may be");
    }

    bool barLine(const Track& track) {
        const double bars = track.beats / score_.beatsPerBar;
        if (std::fabs(bars - std::round(bars)) > kEpsilon) {
            return fail("bar line at beat " + number(track.beats) + " of track '" + track.name +
                        "' is not on a bar boundary (bars are " + number(score_.beatsPerBar) +
                        " beats)");
        }
        return true;
    }

    bool noteTones(const std::string& token, Wave wave, Note& note) {
        if (token == "r") return true;
        for (const std::string& part : split(token, '+')) {
            Tone tone;
            if (!toneOf(part, wave, tone)) return false;
            note.tones.push_back(tone);
        }
        return true;
    }

    bool toneOf(const std::string& s, Wave wave, Tone& tone) {
        if (wave == Wave::Drums) {
            tone.drum = drumNamed(s);
            if (tone.drum == Drum::None) return fail("unknown drum '" + s + "' (kick, snare, hat)");
            return true;
        }
        const auto glide = s.find('>');
        const std::string from = s.substr(0, glide);
        const std::string to = glide == std::string::npos ? from : s.substr(glide + 1);
        if (!pitchNamed(from, tone.from) || !pitchNamed(to, tone.to)) {
            return fail("unknown note '" + s + "' (e.g. C4, F#3, Bb5, C5>G5, or r for a rest)");
        }
        return true;
    }

    bool length(const std::string& s, double& beats) {
        beats = 0;
        for (const std::string& part : split(s, '~')) {
            double b = 0;
            if (!lengthPart(part, b)) {
                return fail("bad length '" + s + "' (1 2 4 8 16 32 64, with . or t, joined by ~)");
            }
            beats += b;
        }
        return true;
    }

    bool finish() {
        if (score_.tracks.empty()) return fail("the score has no tracks");
        const double loopBeats = score_.loopBars * score_.beatsPerBar;
        for (const Track& track : score_.tracks) {
            if (score_.loopBars > 0 && track.beats > loopBeats + kEpsilon) {
                line_ = track.line;
                return fail("track '" + track.name + "' is " + number(track.beats) +
                            " beats long, longer than the loop of " + number(loopBeats));
            }
            line_ = track.line;  // the tempo or the tails may have taken it past the bound
            if (trackSeconds(score_, track) > kMaxClipSeconds) return tooLong(track);
        }
        return true;
    }

    const std::string& source_;
    Score& score_;
    std::string& error_;
    int line_ = 0;
};

}  // namespace

bool parseScore(const std::string& text, const std::string& sourceName, Score& out,
                std::string& error) {
    out = Score{};
    return Parser(sourceName, out, error).run(text);
}

}  // namespace engine::synth

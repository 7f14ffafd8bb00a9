#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

// Our small synthesiser: a score text in, a mono clip out.
//
// A score is lines of words; a word starting with "#" starts a comment.
//   tempo 120          quarter notes a minute (default 120)
//   meter 3/4          beats in a bar (default 4/4); before the first track
//   loop 8             the clip loops and is exactly 8 bars long; tails wrap to the start
//   peak -12           scale the finished clip so its peak is -12 dBFS
//                      (without loop, a clip lasts until its last tail dies away)
//   track NAME WAVE key=value ...
//                      starts a track; WAVE is sine, triangle, square, saw, noise or drums.
//                      Settings: volume attack decay sustain release (seconds, sustain a
//                      level), gate (held part of each note), lowpass=HZ, detune=CENTS,
//                      vibrato=HZ:SEMITONES, echo=BEATS:FEEDBACK
// Every other line holds notes of the last track: pairs of NOTE LENGTH.
//   NOTE    C4 F#3 Bb5 (A4 = 440 Hz), C5>G5 (a slide), C4+E4+G4 (a chord), r (a rest);
//           on a drums track: kick snare hat, also joined with +. On a noise track the
//           note sets the noise's cutoff.
//   LENGTH  1 2 4 8 16 32 64 (whole to 64th), "." dotted, "t" triplet, joined with ~ (2~8).
//   |       a bar line, checked to fall on a bar boundary.
//   *N      last on a line: the line is played N times.
namespace engine {

// On failure gives false and an error "SOURCE:LINE: what is wrong"; out is then untouched.
// The clip's name is sourceName without folder and extension.
bool synthesize(const std::string& scoreText, const std::string& sourceName, AudioClip& out,
                std::string& error);

// Reads and renders a score file; errors name the file.
bool synthesizeFile(const std::string& path, AudioClip& out, std::string& error);

}  // namespace engine

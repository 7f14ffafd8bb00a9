#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

// Clips of score files, synthesised when first played instead of at start-up: one at a time,
// with one scratch buffer, the memory handed back to the system after each. Process-wide:
// every engine, on any thread (the start-up check builds each scene in one of its own, the
// simulator plays on several threads), shares a clip.
namespace engine::clip_queue {

enum class Rendering {
    Inline,  // when played, before it plays: reproducible, for headless runs and tests
    Worker,  // on a worker thread; a voice waits silently until its clip is ready
    Frames,  // a slice a frame on the main thread (builds without threads); voices wait too
    Later,   // queued until the rendering changes: a window's before its first frame is shown
};

// Parses a score file, so bad content still stops the start, and gives its clip, rendered
// later. The same clip for the same file. Null with `error` set for a bad score.
std::shared_ptr<const AudioClip> score(const std::string& file, std::string& error);
// The clip is about to play: queues it after the clips asked for before (Inline: renders it
// now). A ready clip or one not from a score is left alone.
void need(const AudioClip& clip);
// Returns once the clip is ready, rendering it on this thread when nobody has started it.
void finish(const AudioClip& clip);
// Frames: the work a frame does, in synth::ScoreRenderer's units (about a sample of a pass
// each): about 1.5 ms in a page on a desktop, 6 ms on a slow phone; a tune takes 60-100 frames.
constexpr std::size_t kFrameUnits = 1 << 18;
// Frames: the next kFrameUnits of the clip in hand. Nothing otherwise. The engine calls it
// every frame.
void step();
// Frames: a clip is in hand or waiting, so the next frames have work to do.
bool framesPending();

// A mixer's voice starts (+1) or stops (-1) sounding the clip. With Worker rendering (a
// window), a tune (a looping score) that starts sounding makes every other tune that no voice
// sounds give its samples back, to be synthesised again when next needed: the menu's tune is
// not kept through a level, nor the level's through the menu. Headless runs stay reproducible
// and a page's browser keeps its own copy of a clip, so the other renderings keep every clip.
void sounding(const AudioClip& clip, int change);
// Voices sounding the clip now (for tests); 0 for a clip not from a score.
int voicesOf(const AudioClip& clip);

void setRendering(Rendering rendering);
Rendering rendering();
// What a window uses: Worker where there are threads, Frames where there are none.
Rendering inBackground();

}  // namespace engine::clip_queue

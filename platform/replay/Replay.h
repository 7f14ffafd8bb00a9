#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

// A level attempt as a file: where the level started and every input of each frame, so the
// same code plays it again to the same end. The game writes it, the leaderboard server plays
// it back and believes only what it reproduces.
//
// File: "FCRP", a format byte, then varints (LEB128) and bytes:
//   header length, header (a JSON object, fields below)
//   event count, events: frame delta, kind, payload (see Replay.cpp)
//   frame times, only without a fixed frame rate: a 2-bit code a frame packed four to a byte
//   (same as the frame before, one millisecond more, one less, or a value from the list that
//   follows), then the listed values in milliseconds.
// Nothing may follow; every field is checked (parseReplay names what is wrong).
namespace engine::replay {

constexpr uint8_t kFormat = 1;
constexpr size_t kMaxBytes = 64 * 1024;    // a 90-s level takes about 4 KB
constexpr uint32_t kMaxFrames = 200000;    // 55 minutes at 60 frames a second
constexpr uint64_t kMaxDraws = 100000000;  // random numbers drawn before the level
constexpr uint32_t kMaxFrameMilliseconds = 60000;

// What the recorded run claims; the server compares it with its own play.
struct Result {
    bool completed = false;
    int score = 0;
    int stars = 0;
    uint64_t trace = 0;  // a hash of the level's counters frame by frame (AttemptRecorder)
};

// One frame's input, clock or screen change, in frame order.
struct Event {
    enum class Kind : uint8_t { Input = 1, Clock = 2, Pause = 3, Screen = 4 };
    uint32_t frame = 0;  // 0: the level's first frame
    Kind kind = Kind::Input;
    InputState::Snapshot input;  // Input
    int64_t clock = 0;           // Clock: the local clock's reading from this frame on
    int width = 0, height = 0;   // Screen
};

struct Replay {
    std::string game;      // the game's version that recorded it
    std::string levelDef;  // the level's definition, a JSON object as the level rows hold
    bool x2 = false;       // boosters bought for it
    int timePlus = 0;
    bool restart = false;  // started from the result panel's replay (no start delay)
    bool help = false;     // the first level ever: the help card showed
    uint32_t seed = 0;     // the random source: its seed and the numbers drawn before
    uint64_t draws = 0;
    int64_t clock = 0;                  // the local clock's reading when the level was built
    double time = 0, unscaledTime = 0;  // the engine's times then (Engine::Times)
    int64_t frameCount = 0;
    int width = 480, height = 800;  // the screen in pixels
    int fps = 0;                    // a fixed frame rate (dt = 1 / fps), or 0: frame times recorded
    uint32_t frames = 0;            // frames played from the level's build to its end
    std::vector<uint32_t> frameMs;  // with fps 0: each frame's time in milliseconds
    std::vector<Event> events;
    Result result;
};

std::string encode(const Replay& replay);
// Strict: false with `error` naming the part and field that is wrong.
bool parse(std::string_view bytes, Replay& out, std::string& error);

}  // namespace engine::replay

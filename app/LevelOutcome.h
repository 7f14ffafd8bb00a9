#pragma once
#include <cstdint>

#include "platform/replay/Replay.h"

namespace engine {
class Engine;
}

// What a level attempt came to, read the same way by the recorder and by the replay check.
namespace level_outcome {

// The result panel has judged the level (its buttons are up): the level-end news it tells.
bool decided(engine::Engine& e);
// The result as the panel judged it: completed, the score, the stars (0 unless completed).
engine::replay::Result judged(engine::Engine& e, uint64_t trace);
// Folds the level's counters as a step left them into `trace`: a tap one frame later moves a
// removal, and so the frame its points arrive, and so the hash.
uint64_t fold(uint64_t trace);

}  // namespace level_outcome

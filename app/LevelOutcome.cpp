#include "app/LevelOutcome.h"

#include "board/GameControll.h"
#include "level/LevelStars.h"
#include "platform/core/Engine.h"
#include "state/GameData.h"
#include "state/GameState.h"

namespace level_outcome {

namespace {
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr uint64_t kFnvOffset = 14695981039346656037ull;

uint64_t mix(uint64_t h, int64_t v) {
    for (int i = 0; i < 8; ++i)
        h = (h ^ ((static_cast<uint64_t>(v) >> (8 * i)) & 0xff)) * kFnvPrime;
    return h;
}
}  // namespace

bool decided(engine::Engine& e) {
    return e.context<GameState>().judged.told() != nullptr;
}

engine::replay::Result judged(engine::Engine& e, uint64_t trace) {
    engine::replay::Result r;
    r.trace = trace;
    r.score = GameData::Score();
    const GameState& game = e.context<GameState>();
    if (!game.judged.told()) return r;
    // The end is final: taps stop with it, so a mission not met by then is never met.
    const LevelEnd* end = game.levelEnd.told();
    r.completed = end && end->secondsLeftAtGoal >= 0;
    r.stars = r.completed ? level_stars::earned(r.score) : 0;
    return r;
}

uint64_t fold(uint64_t trace) {
    uint64_t h = trace ? trace : kFnvOffset;
    h = mix(h, GameData::Score() + GameControll::pendingPoints());
    h = mix(h, GameData::NumKeo1());
    return mix(h, GameData::NumKeo2());
}

}  // namespace level_outcome

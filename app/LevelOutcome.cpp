#include "app/LevelOutcome.h"

#include <memory>

#include "board/GameControll.h"
#include "level/LevelStars.h"
#include "level/PanelGameOver.h"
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
    auto* panel = e.FindObjectOfType<PanelGameOver>();
    return panel && panel->decided();
}

engine::replay::Result judged(engine::Engine& e, uint64_t trace) {
    engine::replay::Result r;
    r.trace = trace;
    r.score = GameData::Score();
    auto* panel = e.FindObjectOfType<PanelGameOver>();
    if (!panel || !panel->decided()) return r;
    // The panel judges only once the level's end was told, so this hears it at once; `met` is
    // shared so that a listener kept for later could never outlive it. The end is final: taps
    // stop with it, so a mission not met by then is never met.
    auto met = std::make_shared<bool>(false);
    GameControll::OnLevelEnd(*panel,
                             [met](const LevelEnd& end) { *met = end.secondsLeftAtGoal >= 0; });
    r.completed = *met;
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

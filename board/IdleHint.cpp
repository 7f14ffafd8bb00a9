/*
 * Counts the seconds in which the board would take a tap but none comes, then picks one group of
 * tiles and swings its opacity until the next tap or the game's end. Update drives it all: show
 * fills pulsing_, pulse redraws those tiles from shownAt_, and stop gives them back full opacity
 * and empties the list, so that a later hint can start.
 */
#include "board/IdleHint.h"

#include <cmath>

#include "board/BoardGroups.h"
#include "board/GameControll.h"
#include "platform/Api.h"
#include "platform/components/SpriteRenderer.h"

namespace {

constexpr float kDimmest = 0.55f;  // the tiles' opacity at the bottom of a pulse

void setOpacity(engine::GameObject& tile, float a) {
    if (auto* r = tile.GetComponentInChildren<engine::SpriteRenderer>()) r->color.a = a;
}

}  // namespace

void IdleHint::Update() {
    auto* board = gameObject().GetComponent<GameControll>();
    if (!board) return;
    if (engine::Input::GetMouseButtonDown() || GameControll::isGameOver()) {
        idle_ = 0;
        stop();
        return;
    }
    // Only time in which a tap would be taken counts: not a removal, not the pause.
    if (!board->acceptsTaps() || GameControll::isPause()) return;
    idle_ += engine::Time::deltaTime();
    // idle_ stays as it is when show finds no group of three or more, so the search runs again on
    // the next counted frame.
    if (pulsing_.empty() && idle_ >= kIdleSeconds) show(*board);
    pulse();
}

void IdleHint::show(const GameControll& board) {
    const auto groups = board_groups::find(board, board_groups::Seen::AtRest);
    if (groups.empty()) return;
    const board_groups::Group& best = board_groups::best(groups, board_groups::stillNeeded());
    if (best.size < 3) return;
    for (const engine::Ref<engine::GameObject>& tile : board_groups::tilesOf(board, best))
        pulsing_.push_back(tile);
    shownAt_ = engine::Time::time();
}

void IdleHint::pulse() {
    const float phase = (engine::Time::time() - shownAt_) / kPulseSeconds;
    // A pulse starts and ends at full opacity, without a jump: phase 0 gives 1, 0.6 s gives 0.55,
    // 1.2 s gives 1 again.
    const float a = 1 - (1 - kDimmest) * 0.5f * (1 - std::cos(phase * 6.2831853f));
    for (auto& tile : pulsing_)
        if (tile) setOpacity(*tile, a);
}

void IdleHint::stop() {
    for (auto& tile : pulsing_)
        if (tile) setOpacity(*tile, 1);
    pulsing_.clear();
}

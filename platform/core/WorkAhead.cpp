#include "platform/core/WorkAhead.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"

namespace engine {

namespace {
bool under(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &top) return true;
    return false;
}
}  // namespace

void WorkAhead::add(GameObject& target, std::function<bool()> slice, bool finishWhenShown) {
    pieces_.push_back({target.ref(), std::move(slice), finishWhenShown});
}

bool WorkAhead::pending() const {
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [](const Piece& p) { return static_cast<bool>(p.target); });
}

bool WorkAhead::take(const std::function<bool(const Piece&)>& wanted, Piece& out) {
    pieces_.erase(
        std::remove_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return !p.target; }),
        pieces_.end());
    auto it = std::find_if(pieces_.begin(), pieces_.end(), wanted);
    if (it == pieces_.end()) return false;
    out = std::move(*it);
    pieces_.erase(it);
    return true;
}

void WorkAhead::runSlice() {
    Piece piece;
    if (!take([](const Piece&) { return true; }, piece)) return;
    if (!piece.slice()) pieces_.insert(pieces_.begin(), std::move(piece));
}

void WorkAhead::finishWhere(const std::function<bool(const Piece&)>& wanted) {
    Piece piece;
    while (take(wanted, piece))
        while (piece.target && !piece.slice()) {
        }
}

void WorkAhead::finishUnder(const GameObject& shown) {
    finishWhere([&](const Piece& p) { return p.finishWhenShown && under(*p.target, shown); });
}

void WorkAhead::finishAll() {
    finishWhere([](const Piece&) { return true; });
}

}  // namespace engine

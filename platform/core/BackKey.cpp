#include "platform/core/BackKey.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

namespace engine {

void BackKeyRoute::add(Behaviour& owner, int layer, Answer answer) {
    // Kept sorted: highest layer first, and within a layer the newest first.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [layer](const Entry& e) { return e.layer <= layer; });
    entries_.insert(at, {RefTo(&owner), layer, std::move(answer)});
}

void BackKeyRoute::route(InputState& input) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner; }),
        entries_.end());
    if (!input.backThisFrame()) return;
    // An answer may add another; the copy keeps this walk valid.
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now) {
        Behaviour* owner = e.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) continue;
        if (e.answer()) {
            input.takeBack();
            return;
        }
    }
}

}  // namespace engine

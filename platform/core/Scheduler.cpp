#include "platform/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Frame times are sums of float steps: a wait of 1.45 s must not miss its frame by rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::arm(Entry& e, long long frame, double time) {
    e.waitFrame = frame;
    e.wakeTime = time + e.routine.wait().seconds;
    e.armedAtEnd = endPhase_;
}

void Scheduler::start(Behaviour& owner, Routine routine, long long frame, double time) {
    routine.resume();
    if (routine.done()) return;
    Entry e;
    e.routine = std::move(routine);
    e.owner = owner.ref<Behaviour>();
    e.epoch = owner.epoch_;
    arm(e, frame, time);
    entries_.push_back(std::move(e));
}

bool Scheduler::ownerGone(const Entry& e) const {
    Behaviour* owner = e.owner.get();
    return !owner || owner->epoch_ != e.epoch || !owner->gameObject().activeInHierarchy();
}

template <class Due>
void Scheduler::resumeWhere(long long frame, double time, Due due) {
    // Routines started while resuming are appended and wait at least until the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        if (ownerGone(entries_[i])) {
            entries_[i].dead = true;
            continue;
        }
        if (!due(entries_[i])) continue;
        Routine routine = std::move(entries_[i].routine);
        entries_[i].dead = true;
        routine.resume();
        if (routine.done()) continue;
        // entries_ may have grown during resume(): index again.
        Entry& e = entries_[i];
        e.routine = std::move(routine);
        e.dead = false;
        arm(e, frame, time);
    }
    compact();
}

void Scheduler::resumeDue(long long frame, double time) {
    resumeWhere(frame, time, [&](const Entry& e) {
        const Wait& w = e.routine.wait();
        if (w.kind == Wait::Kind::EndOfFrame || frame <= e.waitFrame) return false;
        return w.kind == Wait::Kind::Frame || time + kTimeEpsilon >= e.wakeTime;
    });
}

void Scheduler::resumeEndOfFrame(long long frame, double time) {
    endPhase_ = true;
    resumeWhere(frame, time, [&](const Entry& e) {
        return e.routine.wait().kind == Wait::Kind::EndOfFrame &&
               (frame > e.waitFrame || !e.armedAtEnd);
    });
    endPhase_ = false;
}

double Scheduler::nextWakeTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_)
        if (!e.dead && !ownerGone(e) && e.routine.wait().kind == Wait::Kind::Seconds)
            next = std::min(next, e.wakeTime);
    return next;
}

void Scheduler::compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
        entries_.end());
}

}  // namespace engine

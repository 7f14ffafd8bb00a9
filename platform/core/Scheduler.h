#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace engine {

// Keeps the routines of all behaviours and resumes them in the order they were started.
class Scheduler {
  public:
    // Runs `routine` up to its first wait and keeps it if it is not finished.
    void start(Behaviour& owner, Routine routine, long long frame, double time);
    // Resumes every routine whose timed or one-frame wait is over.
    void resumeDue(long long frame, double time);
    // Resumes every routine waiting for the end of this frame.
    void resumeEndOfFrame(long long frame, double time);
    // The earliest game time a timed wait is over; infinity when none waits for a time.
    double nextWakeTime() const;
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        Routine routine;
        Ref<Behaviour> owner;
        unsigned epoch = 0;
        long long waitFrame = 0;  // frame in which the current wait began
        double wakeTime = 0;
        bool dead = false;
        bool armedAtEnd = false;  // began waiting during an end-of-frame pass
    };
    void arm(Entry& e, long long frame, double time);
    bool ownerGone(const Entry& e) const;
    template <class Due>
    void resumeWhere(long long frame, double time, Due due);
    void compact();

    std::vector<Entry> entries_;
    bool endPhase_ = false;
};

}  // namespace engine

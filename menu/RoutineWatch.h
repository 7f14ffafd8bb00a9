#pragma once
#include <algorithm>
#include <memory>
#include <vector>

// Tells when a timed routine was ended before its last step: hiding an object ends its waiting
// routines, and what such a routine would have undone is then left to its behaviour.
class RoutineWatch {
  public:
    using Ticket = std::shared_ptr<bool>;

    // One per routine, held by the routine; it sets it to true as its last step.
    Ticket ticket() {
        tickets_.push_back(std::make_shared<bool>(false));
        return tickets_.back();
    }
    // Forgets the routines that are gone; true when one of them ended early.
    bool takeEnded() {
        bool early = false;
        auto gone = std::remove_if(tickets_.begin(), tickets_.end(), [&](const Ticket& t) {
            if (t.use_count() > 1) return false;
            early = early || !*t;
            return true;
        });
        tickets_.erase(gone, tickets_.end());
        return early;
    }

  private:
    std::vector<Ticket> tickets_;
};

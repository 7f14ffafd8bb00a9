#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class GameObject;

// Work done ahead of need, a slice a frame, while the screen shows something else (the world
// map's level cards are built behind the loading screen and the menu). Each piece belongs to
// an object: it is dropped with it, and finished at once when the object is about to show, so
// what shows is whole (unless the piece goes on as well after: pictures, which the frame that
// shows them makes if they are not made yet).
class WorkAhead {
  public:
    // `slice` does a bounded part of the work and returns true once all of it is done.
    void add(GameObject& target, std::function<bool()> slice, bool finishWhenShown = true);
    // Some work is left whose object is still there.
    bool pending() const;
    // One slice of the oldest piece.
    void runSlice();
    // Every piece whose object is `shown` or lies under it, to its end.
    void finishUnder(const GameObject& shown);
    void finishAll();

  private:
    struct Piece {
        Ref<GameObject> target;
        std::function<bool()> slice;
        bool finishWhenShown = true;
    };
    // Takes the first piece that `wanted` picks out of the list (so a slice that shows objects
    // does not run itself again); false when there is none.
    bool take(const std::function<bool(const Piece&)>& wanted, Piece& out);
    void finishWhere(const std::function<bool(const Piece&)>& wanted);

    std::vector<Piece> pieces_;
};

}  // namespace engine

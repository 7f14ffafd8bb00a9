#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

// News told once, such as a level's end: a listener added before hears it when it is told, one
// added after hears it at once. A listener ends with its owner (a behaviour or an object), so a
// destroyed one is never called.
template <class T>
class OnceEvent {
  public:
    using Listener = std::function<void(const T&)>;

    void listen(Object& owner, Listener listener) {
        if (told_) return listener(*told_);
        listeners_.push_back({Ref<Object>(&owner), std::move(listener)});
    }
    // The first call tells every listener; later ones are ignored.
    void tell(const T& news) {
        if (told_) return;
        told_ = news;
        for (auto& entry : std::exchange(listeners_, {}))
            if (entry.owner) entry.listener(*told_);
    }
    // The news once told, else null.
    const T* told() const { return told_ ? &*told_ : nullptr; }
    // For the next round: forgets the news and every listener.
    void reset() {
        told_.reset();
        listeners_.clear();
    }

  private:
    struct Entry {
        Ref<Object> owner;
        Listener listener;
    };
    std::optional<T> told_;
    std::vector<Entry> listeners_;
};

}  // namespace engine

#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// One value of each type, made on first use: what an engine holds for the layers above it
// without knowing their types (the game's state, a service's current record). A type's slot
// is a small number given once per process, so a look-up is an index, cheap enough for every
// tile in every frame.
class Context {
  public:
    template <class T>
    T& get() {
        const size_t id = slotOf<T>();
        if (id >= slots_.size()) slots_.resize(id + 1);
        std::shared_ptr<void>& slot = slots_[id];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

  private:
    static size_t nextSlot();
    template <class T>
    static size_t slotOf() {
        static const size_t slot = nextSlot();
        return slot;
    }
    std::vector<std::shared_ptr<void>> slots_;
};

}  // namespace engine

#include "platform/core/Context.h"

#include <atomic>

namespace engine {

size_t Context::nextSlot() {
    // Engines on several threads may meet a type for the first time at once.
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace engine

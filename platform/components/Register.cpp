/*
 * Registers the world and UI loaders under a once flag, so repeated or simultaneous calls do it a
 * single time.
 */
#include "platform/components/Register.h"

#include <mutex>

#include "platform/components/WorldLoaders.h"
#include "platform/ui/UiLoaders.h"

namespace engine {

void registerEngineComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerWorldComponents();
        registerUiComponents();
    });
}

}  // namespace engine

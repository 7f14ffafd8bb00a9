#include "platform/components/Register.h"

#include "platform/components/WorldLoaders.h"
#include "platform/ui/UiLoaders.h"

namespace engine {

void registerEngineComponents() {
    registerWorldComponents();
    registerUiComponents();
}

}  // namespace engine

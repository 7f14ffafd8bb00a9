#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace engine {

void Behaviour::StartCoroutine(Routine routine) {
    Engine::current().startRoutine(*this, std::move(routine));
}

}  // namespace engine

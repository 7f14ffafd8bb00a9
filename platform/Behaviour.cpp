#include "platform/Behaviour.h"

#include "platform/Engine.h"

namespace engine {

void Behaviour::StartCoroutine(Routine routine) {
    Engine::current().startRoutine(*this, std::move(routine));
}

}  // namespace engine

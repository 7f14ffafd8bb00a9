#pragma once
#include "platform/content/Fields.h"

namespace engine {

// "Animator": {"states": [{"name", "loop", "keys": [{"t", "scale", "offset", "opacity"}]}],
// "play": state started at load}.
void loadAnimator(GameObject& object, const Fields& fields);

}  // namespace engine

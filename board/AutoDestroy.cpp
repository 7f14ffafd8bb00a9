/*
 * Schedules one delayed removal in Start; a negative timeDes is passed on unchanged.
 */
#include "board/AutoDestroy.h"

#include "platform/Api.h"

void AutoDestroy::Start() {
    engine::Destroy(gameObject(), timeDes == 0 ? 0.3f : timeDes);
}

#include "sound/Register.h"

void registerSoundComponents() {}

#include "level/Register.h"

void registerLevelComponents() {}

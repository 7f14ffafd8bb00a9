#include "board/Register.h"

void registerBoardComponents() {}

#include "menu/FixScreen.h"

#include "platform/core/ScreenRequest.h"

void FixScreen::Start() {
    engine::Screen::SetResolution(480, 800, true);
}

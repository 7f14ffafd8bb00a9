/*
 * Polls the scroll bar in Update, so the tint needs no change event; a missing reference skips it.
 */
#include "level/MissionViewDown.h"

#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

void MissionViewDown::Update() {
    if (!scrollbar || !down) return;
    down->color =
        scrollbar->value() == 0 ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
}

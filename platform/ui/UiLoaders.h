#pragma once

namespace engine {

// Canvas, RectTransform, Image, Text, Button, Scrollbar, ScrollRect.
void registerUiComponents();

}  // namespace engine

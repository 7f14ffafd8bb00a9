#pragma once
#include "platform/core/GameObject.h"

namespace engine {

class Engine;
class Button;
class ScrollRect;

// What a press at a canvas point reaches: the topmost element that takes presses (an image, or a
// text marked to), and the nearest button and scroll view at or above it.
struct UiHit {
    GameObject* target = nullptr;
    Button* button = nullptr;
    ScrollRect* scroll = nullptr;
};

UiHit hitTestUi(const Engine& engine, Vec2 canvas);

}  // namespace engine

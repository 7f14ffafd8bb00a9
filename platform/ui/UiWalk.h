#pragma once
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Affine.h"

namespace engine {

class Engine;
class Canvas;

// Where a UI element sits: its rectangle in its parent's layout space, and the map from that
// space to the canvas (the scales of its parents and its own, about its pivot). A canvas's own
// rectangle is the whole screen (Viewport::visible).
struct UiFrame {
    Rect layout{0, 0, 480, 800};
    Affine space;
    Rect canvasRect() const;
};

// One element as drawn or hit: its frame, canvas rectangle, the clip of the scroll views it is
// in (canvas pixels; w < 0 when none) and the tint its buttons and animations give it.
struct UiNode {
    GameObject* object = nullptr;
    UiFrame frame;
    Rect rect;
    Rect clip{0, 0, -1, -1};
    Color tint;
};

// The frame of an element as game code set it (no animation, no pressed look).
UiFrame uiFrameOf(const GameObject& object);

// Canvases of active objects by sorting order, then creation order.
std::vector<Canvas*> canvasesInOrder(const Engine& engine);

// Visits every active element of every canvas in drawing order (parents before children,
// later siblings later). With `visual`, animations and the buttons' pressed and disabled looks
// are applied; hit testing uses the layout as set.
void walkUi(const Engine& engine, bool visual, const std::function<void(const UiNode&)>& visit);

// The overlap of two rectangles (w < 0 stands for "no limit").
Rect intersectClip(const Rect& a, const Rect& b);

}  // namespace engine

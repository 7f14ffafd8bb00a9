#pragma once
#include "platform/core/GameObject.h"

namespace engine {

// The root of a UI tree: laid out on the whole screen in canvas coordinates (the 480x800
// reference at its centre, grown to the screen's shape; see Viewport) and drawn above the world, in
// hierarchy order (later children on top). The canvas object's own transform is not used.
class Canvas : public Component {
  public:
    int sortingOrder = 0;  // canvases draw by this order, then in creation order

    // Layout is computed whenever it is read, so it is always current; this also brings every
    // scroll view in line with its scroll bar and content at once.
    static void ForceUpdateCanvases();
};

}  // namespace engine

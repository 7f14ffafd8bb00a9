#pragma once
#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Picture pixels kept unstretched at each edge of a sliced image.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const Border&) const = default;
};

// A picture in a UI rectangle; without a picture, a plain rectangle of its colour.
class Image : public Component {
  public:
    SpriteRef sprite;
    Color color;
    ImageType type = ImageType::Simple;
    // Sliced: the edges in the picture's own pixels, drawn at that many canvas pixels.
    Border border;
    // Filled: how much shows and from where. Horizontal origin 0 left, 1 right; vertical
    // 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the picture's shape inside the rectangle
    // A backdrop: the picture covers the whole screen at its own shape, centred, and shows only
    // inside the rectangle, so several such images (and a world sprite covering the screen)
    // join up into one picture.
    bool coverScreen = false;
    bool raycastTarget = true;  // takes presses (and so blocks what lies below)
};

}  // namespace engine

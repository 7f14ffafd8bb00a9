#pragma once
#include <string>

#include "platform/GameObject.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text in a UI rectangle, in the game's font. Lines break at "\n" and, with `wrap`, at the
// rectangle's width.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 24;  // canvas pixels
    Color color{0, 0, 0, 1};
    HAlign alignment = HAlign::Left;
    VAlign verticalAlignment = VAlign::Top;
    bool wrap = true;
    bool bold = false;
    float outlineWidth = 0;  // canvas pixels; 0: no outline
    Color outlineColor{0, 0, 0, 1};
    Vec2 shadowOffset;  // canvas pixels, y up; (0, 0): no shadow
    Color shadowColor{0, 0, 0, 0.5f};
    bool raycastTarget = false;  // labels let presses through to their button
};

}  // namespace engine

#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text in a UI rectangle, in the game's font. Lines break at "\n" and, with `wrap`, between
// words at the rectangle's width; never inside a word or a number. With a best-fit range the
// size is the largest in it at which the text fits the rectangle, so a number that grows
// shrinks instead of running out of its box.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 24;                   // canvas pixels
    float bestFitMin = 0, bestFitMax = 0;  // canvas pixels; 0, 0: always fontSize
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

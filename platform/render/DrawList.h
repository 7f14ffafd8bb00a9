#pragma once
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

// How a text is set, in screen pixels.
struct TextStyle {
    float fontSize = 24;
    float bestFitMin = 0, bestFitMax = 0;  // 0, 0: no best fit
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    bool bold = false;
    float outlineWidth = 0;
    Color outlineColor;
    Vec2 shadowOffset;  // y down
    Color shadowColor;
    bool operator==(const TextStyle&) const = default;
};

// How much of an image shows.
struct FillSpec {
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1;
    bool clockwise = true;
    Border border;          // sliced: picture pixels
    float borderScale = 1;  // sliced: screen pixels per picture pixel
    bool preserveAspect = false;
    bool coverScreen = false;  // the picture covers the screen, clipped to `dst`
    bool operator==(const FillSpec&) const = default;
};

// One thing to draw, all in screen pixels. A picture item without a sprite is a plain
// rectangle of its colour.
struct DrawItem {
    enum class Kind : unsigned char { Picture, Text };
    Kind kind = Kind::Picture;
    SpriteRef sprite;
    Rect dst;         // before turning
    float angle = 0;  // degrees clockwise about the centre of dst
    bool flipX = false, flipY = false;
    Color color;
    Rect clip{0, 0, -1, -1};  // w < 0: the whole canvas area
    FillSpec fill;
    std::string text;
    TextStyle style;
    bool operator==(const DrawItem&) const = default;
};

// A whole frame: the screen, the canvas area on it with its background (a game frame's canvas
// covers the whole screen), and the items in order. Two equal lists draw the same picture, so
// an unchanged list needs no drawing.
struct DrawList {
    int screenWidth = 0, screenHeight = 0;
    Rect canvasArea;
    Color background{0, 0, 0, 1};
    std::vector<DrawItem> items;
    bool operator==(const DrawList&) const = default;
};

class Engine;

// Fills `list` with the frame of the engine's current scene: world sprites through the main
// camera (by sorting order, then creation order), then every canvas's UI tree.
void buildDrawList(const Engine& engine, DrawList& list);

}  // namespace engine

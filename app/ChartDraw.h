#pragma once
#include <algorithm>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

// The simulator charts' few shapes, drawn into a draw list the game's renderer paints.
namespace chart_draw {

// Both charts' sheet and plot area, in pixels.
constexpr int kWidth = 960, kHeight = 600;
constexpr float kLeft = 70, kRight = 930, kTop = 70, kBottom = 540;

// The levels across the plot area, first to last.
struct LevelAxis {
    int first = 1, last = 1;
    float x(double level) const {
        return kLeft +
               static_cast<float>((level - first) / std::max(1, last - first)) * (kRight - kLeft);
    }
    float column() const { return (kRight - kLeft) / static_cast<float>(last - first + 1); }
};

void box(engine::DrawList& list, engine::Rect at, engine::Color colour);
void label(engine::DrawList& list, engine::Rect at, const std::string& text, float size,
           engine::HAlign align = engine::HAlign::Left);
// A straight line as a thin rectangle turned about its middle.
void line(engine::DrawList& list, engine::Vec2 a, engine::Vec2 b, float width,
          engine::Color colour);
// An empty chart of `width` x `height` pixels on the charts' dark ground.
engine::DrawList sheet(int width, int height);

}  // namespace chart_draw

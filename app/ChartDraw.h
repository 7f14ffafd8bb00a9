#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

// The simulator charts' few shapes, drawn into a draw list the game's renderer paints.
namespace chart_draw {

void box(engine::DrawList& list, engine::Rect at, engine::Color colour);
void label(engine::DrawList& list, engine::Rect at, const std::string& text, float size,
           engine::HAlign align = engine::HAlign::Left);
// A straight line as a thin rectangle turned about its middle.
void line(engine::DrawList& list, engine::Vec2 a, engine::Vec2 b, float width,
          engine::Color colour);
// An empty chart of `width` x `height` pixels on the charts' dark ground.
engine::DrawList sheet(int width, int height);

}  // namespace chart_draw

#include "app/ChartDraw.h"

#include <cmath>

namespace chart_draw {

void box(engine::DrawList& list, engine::Rect at, engine::Color colour) {
    engine::DrawItem item;
    item.dst = at;
    item.color = colour;
    list.items.push_back(item);
}

void label(engine::DrawList& list, engine::Rect at, const std::string& text, float size,
           engine::HAlign align) {
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Text;
    item.dst = at;
    item.text = text;
    item.color = {0.92f, 0.92f, 0.9f, 1};
    item.style.fontSize = size;
    item.style.align = align;
    item.style.wrap = false;
    list.items.push_back(item);
}

void line(engine::DrawList& list, engine::Vec2 a, engine::Vec2 b, float width,
          engine::Color colour) {
    float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    engine::DrawItem item;
    item.dst = {(a.x + b.x - length) / 2, (a.y + b.y - width) / 2, length, width};
    item.angle = std::atan2(dy, dx) * 180 / 3.14159265f;  // y points down: clockwise
    item.color = colour;
    list.items.push_back(item);
}

engine::DrawList sheet(int width, int height) {
    engine::DrawList list;
    list.screenWidth = width;
    list.screenHeight = height;
    list.canvasArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    list.background = {0.12f, 0.13f, 0.16f, 1};
    return list;
}

}  // namespace chart_draw

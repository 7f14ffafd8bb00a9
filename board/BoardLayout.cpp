/*
 * Turns cell indices into world positions, with columns along x and rows upward along y. Only
 * restPosition gives the final place; the spawn functions give starting points that differ from it
 * by offsets growing with row or column. All of them read the controller's static fields, so
 * changing those moves the tiles and their clip area together.
 */
#include "board/BoardLayout.h"

#include "board/GameControll.h"

namespace board_layout {

engine::Vec3 restPosition(int r, int c, float w, float h) {
    return {GameControll::startPointX + c * (w + GameControll::Spacing),
            GameControll::startPointY + r * (h + GameControll::Spacing), 0};
}

engine::Rect columnsArea(int columns, float w) {
    const float pitch = w + GameControll::Spacing;
    // Half a pitch left of the first centre, so each column owns a full pitch and half a gap
    // remains outside the outer tiles.
    const float left = restPosition(0, 0, w, w).x - pitch / 2;
    constexpr float kTall = 1000;  // far beyond any camera
    return {left, -kTall, pitch * columns, 2 * kTall};
}

engine::Vec3 buildSpawn(int r, int c, float w, float h) {
    const float s = GameControll::Spacing;
    // The spacing grows with the square of the row, so upper rows arrive later: with spacing
    // 0.085, row 0 starts 5 above its rest height in an even column, row 8 starts 10.88 - 0.68 + 5
    // = 15.2 above.
    float y = GameControll::startPointY + h * r + 2 * s * r * r + 5;
    if (c % 2 == 1) y += h / 2;
    return {GameControll::startPointX + w * c + s * c * c, y, 0};
}

engine::Vec3 refillSpawn(int r, int c, float w, float h) {
    const float s = GameControll::Spacing;
    // As r * r equals r for rows 0 and 1, those tiles start exactly at rest; with spacing 0.085,
    // row 8 starts 0.085 * (64 - 8) = 4.76 higher.
    return {GameControll::startPointX + c * (w + s), GameControll::startPointY + h * r + s * r * r,
            0};
}

engine::Vec3 reshuffleSpawn(int r, int c, float w, float h) {
    return {GameControll::startPointX + w * c, GameControll::startPointY + h * r, 0};
}

}  // namespace board_layout

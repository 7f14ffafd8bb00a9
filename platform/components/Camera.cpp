#include "platform/components/Camera.h"

#include "platform/core/Engine.h"

namespace engine {

Camera* Camera::main() {
    return Engine::current().FindObjectOfType<Camera>();
}

float Camera::pixelsPerUnit() const {
    return orthographicSize > 0 ? kCanvasHeight / (2 * orthographicSize) : 1.0f;
}

Vec2 Camera::WorldToCanvasPoint(Vec3 world) const {
    Vec3 eye = gameObject().position();
    float ppu = pixelsPerUnit();
    return {kCanvasWidth / 2 + (world.x - eye.x) * ppu,
            kCanvasHeight / 2 - (world.y - eye.y) * ppu};
}

Vec3 Camera::CanvasToWorldPoint(Vec2 canvas) const {
    Vec3 eye = gameObject().position();
    float ppu = pixelsPerUnit();
    return {eye.x + (canvas.x - kCanvasWidth / 2) / ppu,
            eye.y - (canvas.y - kCanvasHeight / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return Engine::current().viewport().toScreen(WorldToCanvasPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return CanvasToWorldPoint(Engine::current().viewport().toCanvas(screen));
}

}  // namespace engine

#include "platform/render/ScreenCapture.h"

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace engine {

namespace {
struct Handler {
    std::function<int()> capture;
};
}  // namespace

void ScreenCapture::setHandler(Engine& engine, std::function<int()> capture) {
    engine.context<Handler>().capture = std::move(capture);
}

int ScreenCapture::CaptureToTexture() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return 0;
    const Handler& handler = engine->context<Handler>();
    return handler.capture ? handler.capture() : 0;
}

SpriteRef ScreenCapture::CreateSprite(int texture, Rect rect, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = "capture" + std::to_string(texture);
    s->texture = texture;
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

}  // namespace engine

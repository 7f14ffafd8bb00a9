#include "platform/render/ScreenCapture.h"

#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace engine {

namespace {
struct Handler {
    std::function<int()> capture;
    std::function<std::string(int, const std::string&)> share;
};
}  // namespace

void ScreenCapture::setHandler(Engine& engine, std::function<int()> capture) {
    engine.context<Handler>().capture = std::move(capture);
}

void ScreenCapture::setShareHandler(Engine& engine,
                                    std::function<std::string(int, const std::string&)> share) {
    engine.context<Handler>().share = std::move(share);
}

std::string ScreenCapture::SharePicture(int texture, const std::string& name) {
    Engine* engine = Engine::currentOrNull();
    const Handler* handler = engine ? &engine->context<Handler>() : nullptr;
    if (!handler || !handler->share) return "There is no picture to share here";
    return handler->share(texture, name);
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

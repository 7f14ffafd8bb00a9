#include "platform/render/ScreenCapture.h"

#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace engine {

namespace {
std::map<const Engine*, std::function<int()>>& handlers() {
    static std::map<const Engine*, std::function<int()>> h;
    return h;
}
}  // namespace

void ScreenCapture::setHandler(const Engine& engine, std::function<int()> capture) {
    if (capture)
        handlers()[&engine] = std::move(capture);
    else
        handlers().erase(&engine);
}

int ScreenCapture::CaptureToTexture() {
    auto it = handlers().find(Engine::currentOrNull());
    return it == handlers().end() ? 0 : it->second();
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

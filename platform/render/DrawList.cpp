#include "platform/render/DrawList.h"

#include "platform/Engine.h"
#include "platform/components/Camera.h"
#include "platform/render/UiDraw.h"
#include "platform/render/WorldDraw.h"

namespace engine {

void buildDrawList(const Engine& engine, DrawList& list) {
    list.screenWidth = engine.screenWidth();
    list.screenHeight = engine.screenHeight();
    list.items.clear();
    Camera* camera = engine.FindObjectOfType<Camera>();
    list.background = camera ? camera->background : Color{0, 0, 0, 1};
    if (camera) addWorldItems(engine, *camera, list.items);
    addUiItems(engine, list.items);
}

}  // namespace engine

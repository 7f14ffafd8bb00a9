#include "platform/render/DrawList.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/UiDraw.h"
#include "platform/render/WorldDraw.h"

namespace engine {

void buildDrawList(const Engine& engine, DrawList& list) {
    list.screenWidth = engine.screenWidth();
    list.screenHeight = engine.screenHeight();
    // The canvas grows to the screen's shape: no bars.
    list.canvasArea = {0, 0, static_cast<float>(list.screenWidth),
                       static_cast<float>(list.screenHeight)};
    list.items.clear();
    Camera* camera = engine.FindObjectOfType<Camera>();
    list.background = camera ? camera->background : Color{0, 0, 0, 1};
    if (camera) addWorldItems(engine, *camera, list.items);
    addUiItems(engine, list.items);
}

}  // namespace engine

// What the browser test reads of the running game, as a headless script's dump and tap-object
// commands do: the state as JSON, and where on the screen an object or a board cell is.
#include <emscripten.h>

#include <string>

#include "app/BoardAccess.h"
#include "app/Dump.h"
#include "app/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/replay/BestRunDesk.h"

namespace {

const char* hold(std::string text) {
    static std::string held;  // read by the caller before the next call
    held = std::move(text);
    return held.c_str();
}

const char* point(engine::Vec2 p) {
    return hold(std::to_string(p.x) + " " + std::to_string(p.y));
}

// What is on screen: a best run's playback while one runs, else the game.
engine::Engine& shown() {
    engine::Engine& game = engine::Engine::current();
    auto& desk = engine::replay::bestRunDesk(game);
    engine::Engine* playing = desk.playing ? desk.playing() : nullptr;
    return playing ? *playing : game;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fc_probe_dump() {
    engine::Engine& e = shown();
    engine::CurrentEngine on(e);
    return hold(dumpState(e, false));
}

// Screen pixels "X Y" of the object at `path`; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* fc_probe_object(const char* path) {
    engine::Engine& e = engine::Engine::current();
    engine::GameObject* o = e.FindPath(path);
    return o ? point(scene_query::screenPointOf(e, *o)) : "";
}

// Screen pixels "X Y" of the tile in cell [row, column]; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* fc_probe_cell(int row, int column) {
    auto p = board_access::cellPosition(row, column);
    return p ? point(scene_query::worldToScreen(engine::Engine::current(), *p)) : "";
}
}

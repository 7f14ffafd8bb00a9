#pragma once
#include <string>

namespace engine {
class Engine;
}

// The whole observable state as JSON: scene, time, GameData, board, objects, store, log.
std::string dumpState(engine::Engine& engine);

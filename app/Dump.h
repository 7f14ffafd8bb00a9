#pragma once
#include <string>

namespace engine {
class Engine;
}

// The whole observable state as JSON: scene, time, GameData, board, objects, store and, unless
// `withLog` is false (a page polling it), the log.
std::string dumpState(engine::Engine& engine, bool withLog = true);
// What the game holds, as compact JSON: GameData, the board and the store.
std::string dumpGame(engine::Engine& engine);

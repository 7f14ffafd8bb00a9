#pragma once

namespace engine {
class Engine;
}

// Registers every component type the content files may name.
void registerAllComponents();
// Checks the content the game needs before anything starts: every scene and template loads,
// and the tile and effect templates exist with the make-up the board relies on. Throws
// ContentError naming the file, object and field.
void validateGameContent(engine::Engine& engine);

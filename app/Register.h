#pragma once
#include <string>

namespace engine {
class Engine;
}

// Registers every component type the content files may name.
void registerAllComponents();
// Checks the content the game needs before anything starts: every scene and template loads,
// and the tile and effect templates exist with the make-up the board relies on. Throws
// ContentError naming the file, object and field.
void validateGameContent(engine::Engine& engine);
// The same, unless the content folder is the very content a build validated: `validated` is
// that content's fingerprint (engine::contentFingerprint), empty when no build validated any.
// Edited content no longer matches and is validated in full, with the same messages.
void validateGameContent(engine::Engine& engine, const std::string& validated);

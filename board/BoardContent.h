#pragma once

namespace engine {
class Engine;
}

// Checks the content the board relies on before anything starts: at least one tile template
// under "Prefabs/KEO", each named after one of the six kinds, showing the picture of that name
// below drawing order 2, with a 2D collider on the tile itself and an animation player with a
// "Scale" state; and the four effect templates. Throws ContentError naming file, object, field.
void checkBoardContent(engine::Engine& engine);

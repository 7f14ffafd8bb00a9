#pragma once

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

// "LevelCards": the world map's levels as rows, one card per row made from the `card`
// template and placed at the row's `at` point (content pixels, y down). The rows must number
// the levels 1, 2, 3... in order. The rows are read at once (bad content stops the load); the
// cards are built a few a frame after it, and all that are left when the map shows.
void loadLevelCards(engine::GameObject& content, const engine::Fields& f);

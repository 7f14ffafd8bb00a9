#pragma once

namespace engine {
class Fields;
class GameObject;
}  // namespace engine
class LevelControll;

// Reads one level's definition (Level, MissionType, TargetScore, Collection, TimePlay) into a
// level button. Bad values stop the start with an error naming the field.
void readLevel(const engine::Fields& f, LevelControll& level);

// "LevelCards": the world map's levels as rows, one card per row made from the `card`
// template and placed at the row's `at` point (content pixels, y down). The rows must number
// the levels 1, 2, 3... in order.
void loadLevelCards(engine::GameObject& content, const engine::Fields& f);

#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "state/GameData.h"

class GameControll;

// The groups of touching same-kind tiles on a board, as a player (the idle hint, the bots)
// reads it.
namespace board_groups {

struct Group {
    int row = 0, column = 0;  // one of its tiles
    int size = 0;
    GameData::KEOCOLLECTION kind = GameData::DAU;
};

enum class Seen { All, AtRest };  // AtRest: tiles still moving are not there yet

// Every group, each once (singles and pairs too), scanning from the bottom row.
std::vector<Group> find(const GameControll& board, Seen seen);

// The tiles of `group` at rest on the board now.
std::vector<engine::Ref<engine::GameObject>> tilesOf(const GameControll& board, const Group& group);

// The kinds a collection mission still needs (none in a score mission).
using Needed = std::vector<GameData::KEOCOLLECTION>;
Needed stillNeeded();

// For the mission: a legal group of a needed kind first, then the larger.
bool better(const Group& a, const Group& b, const Needed& needed);
// The best of `groups` (not empty) by `better`, the first found among equals.
const Group& best(const std::vector<Group>& groups, const Needed& needed);

}  // namespace board_groups

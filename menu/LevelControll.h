#pragma once
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "state/GameData.h"
#include "state/LevelDef.h"

// One level of the world map: its definition, and the click that copies it into GameData and
// opens the shop panel.
class LevelControll : public engine::Behaviour {
  public:
    int Level = 1;
    GameData::MISSIONTYPE MissionType = GameData::SCORE;
    int TargetScore = 0;
    // Handed to GameData by reference: the level scene reads it after "Map" is gone.
    GameData::CollectionList Collection = std::make_shared<std::vector<GameData::Collection>>();
    engine::Ref<engine::GameObject> panelShop;
    int TimePlay = 60;
    std::array<int, 2> Stars{0, 0};  // see GameData::Stars()

    // The level's fields from a row read by readLevelDef.
    void define(const LevelDef& def);

    void Awake() override;
    void OnClick();
};

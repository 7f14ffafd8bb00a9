#include "menu/LevelControll.h"

#include <string>

#include "menu/LevelShow.h"
#include "platform/ui/Button.h"
#include "sound/SoundController.h"

using namespace engine;

void LevelControll::define(const LevelDef& def) {
    Level = def.Level;
    MissionType = def.MissionType;
    TargetScore = def.TargetScore;
    Collection = std::make_shared<std::vector<GameData::Collection>>(def.Collection);
    TimePlay = def.TimePlay;
    Stars = def.Stars;
}

void LevelControll::Awake() {
    gameObject().name = "Level" + std::to_string(Level);
    gameObject().GetComponent<Button>()->onClick.AddListener([self = ref<LevelControll>()] {
        if (self) self->OnClick();
    });
}

void LevelControll::OnClick() {
    SoundController::Intance()->Play(SoundController::CLICK);
    GameData::TimePlay() = TimePlay;
    GameData::TimeSoft() = 0;
    GameData::Level() = Level;
    GameData::MissionType() = MissionType;
    GameData::TargetScore() = TargetScore;
    GameData::KeoCollection() = Collection;
    GameData::Stars() = Stars;
    gameObject().GetComponent<LevelShow>()->setImageKeoCollection();
    panelShop->SetActive(true);
}

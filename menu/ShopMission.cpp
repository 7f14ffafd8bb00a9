#include "menu/ShopMission.h"

#include <string>

#include "level/LevelStars.h"
#include "level/Softening.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameData.h"
#include "state/PlayerPrefsControll.h"

using namespace engine;

void ShopMission::Update() {
    title->text = "Level " + std::to_string(GameData::Level());
    const bool score = GameData::MissionType() == GameData::SCORE;
    const size_t kinds =
        !score && GameData::KeoCollection() ? GameData::KeoCollection()->size() : 0;
    target->gameObject().SetActive(score);
    if (score) target->text = "Target: " + std::to_string(GameData::TargetScore());
    fruit0->gameObject().SetActive(kinds == 1);
    fruit1->gameObject().SetActive(kinds == 2);
    fruit2->gameObject().SetActive(kinds == 2);
    if (kinds == 1) showFruit(*fruit0, GameData::Keo1(), (*GameData::KeoCollection())[0].Count);
    if (kinds == 2) {
        showFruit(*fruit1, GameData::Keo1(), (*GameData::KeoCollection())[0].Count);
        showFruit(*fruit2, GameData::Keo2(), (*GameData::KeoCollection())[1].Count);
    }
    if (goals) goals->text = goalsText();
}

// "2 stars: 3100, 3 stars: 3500 points", then "+6 s after 2 tries" once failures have earned it.
std::string ShopMission::goalsText() {
    std::string text = level_stars::needs();
    const std::string extra = softening::cardText(GameData::TimePlay() + GameData::TimePlus(),
                                                  PlayerPrefsControll::GetTries(GameData::Level()));
    if (!extra.empty()) text += (text.empty() ? "" : "\n") + extra;
    return text;
}

void ShopMission::showFruit(Image& icon, const SpriteRef& sprite, int count) {
    icon.sprite = sprite;
    icon.gameObject().GetComponentInChildren<Text>()->text = std::to_string(count);
}

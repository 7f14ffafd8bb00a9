#include "menu/LevelShow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "level/StarRow.h"
#include "menu/LevelControll.h"
#include "platform/Api.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/PlayerPrefsControll.h"

using namespace engine;

void LevelShow::Awake() {
    levelcontroll = RefTo(gameObject().GetComponent<LevelControll>());
    if (!levelcontroll) {
        Engine::current().log().error("LevelShow: \"" + gameObject().path() +
                                      "\" has no LevelControll on its object");
        enabled = false;  // no Start either
        return;
    }
    if (GameData::TestGame()) return;
    bool unlocked = PlayerPrefsControll::LevelSuccess(levelcontroll->Level - 1);
    play->sprite = unlocked ? playOn : playOff;
    auto* button = gameObject().GetComponent<Button>();
    button->interactable = unlocked;
    if (!unlocked)
        button->onRefusedClick.AddListener([self = ref<LevelShow>()] {
            if (self) self->refused();
        });
    txtTarget->gameObject().SetActive(false);
    keo0->gameObject().SetActive(false);
    keo1->gameObject().SetActive(false);
    keo2->gameObject().SetActive(false);
}

void LevelShow::Start() {
    const LevelControll& level = *levelcontroll;
    txtLevel->text = std::to_string(level.Level);
    // A UI element's local position is its anchored position.
    rectTransformOf(txtLevel->gameObject()).anchoredPosition = {-9, 15};
    const auto& targets = *level.Collection;
    if (level.MissionType == GameData::SCORE) {
        txtTarget->gameObject().SetActive(true);
        txtTarget->text = "Target:\n" + std::to_string(level.TargetScore);
    } else if (targets.size() == 2) {
        showFruit(*keo1, targets[0]);
        showFruit(*keo2, targets[1]);
    } else if (targets.size() == 1) {
        showFruit(*keo0, targets[0]);
    }
    int high = PlayerPrefsControll::GetHigh(level.Level);
    if (high != 0) showHigh(high);
    // A level completed before stars were counted has none recorded and shows none.
    if (auto* stars = gameObject().GetComponentInChildren<StarRow>())
        stars->Show(PlayerPrefsControll::GetStars(level.Level));
}

namespace {
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakePixels = 8;
constexpr float kShakesPerSecond = 12;
}  // namespace

void LevelShow::refused() {
    if (SoundController::Intance()) SoundController::Intance()->Play(SoundController::CLICK);
    if (shakeLeft_ <= 0) restX_ = rectTransformOf(gameObject()).anchoredPosition.x;
    shakeLeft_ = kShakeSeconds;
}

void LevelShow::Update() {
    if (shakeLeft_ <= 0) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - Time::deltaTime());
    const float t = kShakeSeconds - shakeLeft_;
    const float fade = shakeLeft_ / kShakeSeconds;
    rectTransformOf(gameObject()).anchoredPosition.x =
        restX_ + kShakePixels * fade * std::sin(t * kShakesPerSecond * 2 * 3.14159265f);
}

void LevelShow::showFruit(Image& icon, const GameData::Collection& collection) {
    icon.gameObject().SetActive(true);
    icon.sprite = GetSprite(collection);
    icon.gameObject().GetComponentInChildren<Text>()->text = std::to_string(collection.Count);
}

void LevelShow::showHigh(int high) {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        if (o.name == "High")
            if (auto* text = o.GetComponent<Text>()) text->text = std::to_string(high);
        for (GameObject* child : o.children()) visit(*child);
    };
    visit(gameObject());
}

void LevelShow::setImageKeoCollection() {
    if (GameData::MissionType() != GameData::COLLECTION) return;
    const auto& targets = *levelcontroll->Collection;
    GameData::Keo1() = GetSprite(targets[0]);
    if (GameData::KeoCollection()->size() == 2) GameData::Keo2() = GetSprite(targets[1]);
}

SpriteRef LevelShow::GetSprite(GameData::Collection collection) const {
    switch (collection.KeoCollection) {
        case GameData::DAU:
            return dau;
        case GameData::DUA:
            return dua;
        case GameData::OT:
            return ot;
        case GameData::TAO:
            return tao;
        case GameData::HANH:
            return hanh;
        case GameData::NGO:
            return ngo;
    }
    return nullptr;
}

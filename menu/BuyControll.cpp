#include "menu/BuyControll.h"

#include <string>

#include "platform/Api.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/GameData.h"
#include "state/PlayerPrefsControll.h"

using namespace engine;

void BuyControll::Awake() {
    info->text = "";
    txtPrice->text = std::to_string(price);
    myBut = RefTo(gameObject().GetComponent<Button>());
    if (bought()) {
        showBought();
        return;
    }
    myBut->interactable = true;
    buy->sprite = buyOn;
    myBut->onClick.AddListener([self = ref<BuyControll>()] {
        if (self) self->OnClick();
    });
}

bool BuyControll::bought() const {
    return isX2 ? GameData::X2() : GameData::TimePlus() > 0;
}

void BuyControll::showBought() {
    myBut->interactable = false;
    buy->sprite = buyOff;
}

void BuyControll::Update() {
    if (!isX2 && GameData::TimePlus() > 0) showBought();
    if (clearing_.takeEnded()) info->text = "";
}

void BuyControll::OnClick() {
    SoundController::Intance()->Play(SoundController::CLICK);
    if (GameData::Gold() < price) {
        info->text = "You don't enough coin";
        StartCoroutine(clearInfo(clearing_.ticket()));
        return;
    }
    myBut->interactable = false;
    GameData::Gold() -= price;
    PlayerPrefsControll::SaveGold(GameData::Gold());
    buy->sprite = buyOff;
    if (isX2)
        GameData::X2() = true;
    else
        GameData::TimePlus() = time;
}

Routine BuyControll::clearInfo(RoutineWatch::Ticket ticket) {
    co_await WaitForSeconds(2);
    info->text = "";
    *ticket = true;
}

#include "menu/DailyGift.h"

#include <cmath>

#include "menu/MainMenu.h"
#include "platform/Api.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/PlayerPrefsControll.h"

void DailyGift::Start() {
    if (label) readyText_ = label->text;
}

bool DailyGift::available() const {
    return PlayerPrefsControll::GetGiftDay() != engine::Engine::current().clock().day();
}

void DailyGift::Claim() {
    MainMenu* main = menu ? menu->GetComponent<MainMenu>() : nullptr;
    if (!main || !available()) return;
    {
        const auto gift = PlayerPrefsControll::oneCommit();  // the gold and its day together
        main->FreeGold();
        PlayerPrefsControll::SaveGiftDay(engine::Engine::current().clock().day());
    }
    poppedAt_ = engine::Time::time();
}

std::string DailyGift::labelText() const {
    if (available()) return readyText_;
    const int left = engine::Engine::current().clock().secondsToMidnight();
    return "Next gift in " + std::to_string(left / 3600) + " h " +
           std::to_string(left % 3600 / 60) + " m";
}

void DailyGift::Update() {
    if (label) label->text = labelText();
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->interactable = available();
    pop();
}

// A quick swell and settle of the control when the gift is taken.
void DailyGift::pop() {
    if (poppedAt_ < 0) return;
    const float t = (engine::Time::time() - poppedAt_) / kPopSeconds;
    const float s = t >= 1 ? 1 : 1 + 0.25f * std::sin(t * 3.14159265f);
    gameObject().localScale = {s, s, 1};
    if (t >= 1) poppedAt_ = -1;
}

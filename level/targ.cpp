/*
 * Shows the level's goal for a few seconds and, on the first run, a help card. Start raises a
 * shared flag and launches Play, which lowers it after the wait; while it is up, Update keeps
 * filling in the goal. The help card is independent of that flag and goes by its button, the back
 * key or the arrival of a board.
 */
#include "level/targ.h"

#include "board/GameControll.h"
#include "level/LevelUi.h"
#include "platform/Api.h"
#include "platform/store/Store.h"
#include "state/GameData.h"
#include "state/GameState.h"

// Not the same flag as GameControll::isPause: this one stands for the time the goal is presented.
bool& targ::isPause() {
    return GameState::current().targPause;
}

namespace {
const char* const kFirstTime = "FirstTime";
constexpr double kPopupSeconds = 4;
}  // namespace

void targ::Start() {
    level_ui::setShown(p, true);
    StartCoroutine(Play());
    isPause() = true;
    auto& store = engine::Engine::current().store();
    if (store.GetInt(kFirstTime) < 1) {
        // Stored as soon as the card is to be shown, not when it is dismissed, so leaving early
        // does not bring it back next time.
        store.SetInt(kFirstTime, 1);
        level_ui::setShown(help, true);
    } else {
        level_ui::setShown(help, false);
    }
    // The help card is on top while it shows: back dismisses it, as a tap does.
    engine::Input::AnswerBackKey(*this, engine::BackKeyRoute::kTopPanelLayer, [self = ref<targ>()] {
        // False says the press was not used here, as when the help is already gone.
        if (!self || !self->help || !self->help->activeSelf()) return false;
        level_ui::setShown(self->help, false);
        return true;
    });
    if (helpClose) {
        auto self = ref<targ>();
        helpClose->onClick.AddListener([self] {
            if (self) level_ui::setShown(self->help, false);
        });
    }
}

engine::Routine targ::Play() {
    co_await engine::WaitForSeconds(kPopupSeconds);
    isPause() = false;
    level_ui::setShown(p, false);
}

void targ::Update() {
    // The help never covers the board while its clock runs: it goes when the board appears.
    if (help && help->activeSelf() && GameControll::Current()) level_ui::setShown(help, false);
    // Once Play has lowered the flag, the goal is no longer refreshed.
    if (!isPause()) return;
    if (GameData::MissionType() == GameData::SCORE) {
        level_ui::setShown(Target, true);
        level_ui::setShown(Keo1, false);
        level_ui::setShown(Keo2, false);
        level_ui::setText(Target, std::to_string(GameData::TargetScore()));
    } else {
        level_ui::setShown(Target, false);
        level_ui::setShown(Keo1, true);
        // Whether Keo2 shows depends on the length of the list, so that is settled there.
        showCollection();
    }
}

void targ::showCollection() {
    const auto& list = GameData::KeoCollection();
    if (!list || list->empty()) return;
    if (list->size() == 1) {
        level_ui::setShown(Keo2, false);
        level_ui::setPicture(Keo1, GameData::Keo1());
        level_ui::setChildText(Keo1, std::to_string((*list)[0].Count));
        return;
    }
    // Reached with two entries or more; the first two are displayed.
    level_ui::setShown(Keo2, true);
    level_ui::setPicture(Keo1, GameData::Keo1());
    level_ui::setPicture(Keo2, GameData::Keo2());
    level_ui::setChildText(Keo1, std::to_string((*list)[0].Count));
    level_ui::setChildText(Keo2, std::to_string((*list)[1].Count));
}

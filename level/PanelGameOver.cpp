#include "level/PanelGameOver.h"

#include <algorithm>

#include "board/GameControll.h"
#include "level/CentreRow.h"
#include "level/LevelStars.h"
#include "level/LevelUi.h"
#include "level/MainGame.h"
#include "level/StarRow.h"
#include "platform/Api.h"
#include "platform/replay/BestRunDesk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "state/GameData.h"
#include "state/PlayerPrefsControll.h"

namespace {

void onClick(const engine::Ref<engine::GameObject>& object, std::function<void()> action) {
    if (!object) return;
    if (auto* button = object->GetComponent<engine::Button>())
        button->onClick.AddListener(std::move(action));
}

}  // namespace

void PanelGameOver::Start() {
    auto self = ref<PanelGameOver>();
    auto replay = [self] {
        if (self) self->ButReplay();
    };
    onClick(ReplayWenFailed, replay);
    onClick(ReplayWenWin, replay);
    onClick(Next, [self] {
        if (self) self->ButNext();
    });
    onClick(Cancel, [self] {
        if (self) self->ButCancel();
    });
    onClick(Watch, [self] {
        if (self) self->ButWatch();
    });
    // Back is the panel's while it is up: Home once the result is recorded, nothing before.
    engine::Input::AnswerBackKey(*this, engine::BackKeyRoute::kPanelLayer, [self] {
        if (self && self->decided_) self->ButCancel();
        return true;
    });
    refusePresses(engine::Engine::kNever);
    for (auto* hidden :
         {&keo1, &keo2, &ReplayWenFailed, &ReplayWenWin, &Next, &Target, &Buttons, &Watch})
        level_ui::setShown(*hidden, false);
    if (BG_GameOver)
        if (auto* image = BG_GameOver->GetComponent<engine::Image>()) image->fillAmount = 0;
    level_ui::setShown(BG_GameOver, false);
    if (auto* overlay = gameObject().GetComponent<engine::Image>()) overlay->color = {0, 0, 0, 0};
    // The panel shows once the level is over: it hears of the end at once.
    GameControll::OnLevelEnd(*this, [this](const LevelEnd& end) {
        end_ = end;
        StartCoroutine(delayGameOver());
    });
}

engine::Routine PanelGameOver::delayGameOver() {
    co_await engine::WaitForSeconds(1);
    GameOver();
    while (BG_GameOver) {
        auto* image = BG_GameOver->GetComponent<engine::Image>();
        if (!image || image->fillAmount >= 1) co_return;
        // A timed wait, not a frame's: a resting window keeps stepping while the fill moves.
        co_await engine::WaitForSeconds(0);
        fillBackground();
    }
}

// A frame's share of the one second the background takes to fill in.
void PanelGameOver::fillBackground() {
    if (BG_GameOver)
        if (auto* image = BG_GameOver->GetComponent<engine::Image>()) {
            image->fillAmount = std::min(1.0f, image->fillAmount + engine::Time::deltaTime());
            if (image->fillAmount >= 1 && !atRest_) comeToRest();
        }
}

void PanelGameOver::GameOver() {
    // The count-up may still be running: the score shows every point the level earned.
    GameControll::settlePoints();
    level_ui::setShown(BG_GameOver, true);
    fillBackground();
    if (auto* overlay = gameObject().GetComponent<engine::Image>())
        overlay->color = {0, 0, 0, 0.75f};
    level_ui::setText(Score, "Score\n" + std::to_string(end_.score));
    level_ui::setText(starGoals, level_stars::needs());
    judge();
    level_ui::setShown(Buttons, true);
    // The result comes after the frame's steps: place the buttons before it is drawn.
    if (auto* row = Buttons ? Buttons->GetComponent<CentreRow>() : nullptr) row->layout();
    decided_ = true;
    GameState::current().judged.tell(end_);
}

// A player still tapping at the board when the panel comes up would land on its buttons: they
// take only presses that begin a moment after the panel has come to rest.
void PanelGameOver::comeToRest() {
    atRest_ = true;
    offerBestRun();
    refusePresses(engine::Engine::current().unscaledTime() + kPressGuardSeconds);
}

void PanelGameOver::refusePresses(double until) {
    for (auto* object : {&ReplayWenFailed, &ReplayWenWin, &Next, &Cancel, &Watch})
        if (*object)
            if (auto* button = (*object)->GetComponent<engine::Button>())
                button->refusePressesUntil = until;
}

// A kept run that cannot be shown (unreadable, from another version) says so and is not offered.
void PanelGameOver::offerBestRun() {
    auto& desk = engine::replay::bestRunDesk(engine::Engine::current());
    if (!Watch || !desk.offer) return;
    const auto offer = desk.offer(GameData::Level());
    level_ui::setShown(Watch, offer.watchable);
    if (!offer.problem.empty()) engine::showNotice(engine::Engine::current(), offer.problem);
}

void PanelGameOver::judge() {
    if (GameData::MissionType() == GameData::SCORE) {
        level_ui::setShown(Target, true);
        level_ui::setText(Target, "Target\n" + std::to_string(GameData::TargetScore()));
        if (end_.score < GameData::TargetScore()) {
            Failed();
            showShort(Target, "Target\n" + std::to_string(GameData::TargetScore()),
                      GameData::TargetScore() - end_.score);
        } else {
            Completed();
        }
        return;
    }
    level_ui::setShown(keo1, true);
    showCollection();
}

void PanelGameOver::showCollection() {
    const auto& list = GameData::KeoCollection();
    if (!list || list->empty()) return;
    const auto& first = (*list)[0];
    level_ui::setPicture(keo1, GameData::Keo1());
    level_ui::setChildText(keo1, level_ui::progress(end_.numKeo1, first.Count));
    if (list->size() == 1) {
        if (end_.numKeo1 < first.Count)
            Failed();
        else
            Completed();
        showShortCount(keo1, end_.numKeo1, first.Count);
        return;
    }
    const auto& second = (*list)[1];
    level_ui::setShown(keo2, true);
    level_ui::setPicture(keo2, GameData::Keo2());
    level_ui::setChildText(keo2, level_ui::progress(end_.numKeo2, second.Count));
    if (end_.numKeo1 < first.Count || end_.numKeo2 < second.Count)
        Failed();
    else
        Completed();
    showShortCount(keo1, end_.numKeo1, first.Count);
    showShortCount(keo2, end_.numKeo2, second.Count);
}

// A missed score says how much was missing, in words and in red.
void PanelGameOver::showShort(const engine::Ref<engine::GameObject>& text, const std::string& head,
                              int missing) {
    level_ui::setText(text, head + "\n" + std::to_string(missing) + " short");
    if (auto* t = text ? text->GetComponent<engine::Text>() : nullptr) t->color = kShortColor;
}

// A fruit short of its count shows the count in red with the number missing under it.
void PanelGameOver::showShortCount(const engine::Ref<engine::GameObject>& fruit, int collected,
                                   int required) {
    if (!fruit || collected >= required) return;
    for (auto* child : fruit->children())
        if (auto* t = child->GetComponentInChildren<engine::Text>()) {
            t->text = level_ui::progress(collected, required) + "\n" +
                      std::to_string(required - collected) + " short";
            t->color = kShortColor;
            return;
        }
}

void PanelGameOver::Completed() {
    level_ui::play(SoundController::WIN);
    // A crash between the saves must not keep the score without the unlocked level.
    const auto results = PlayerPrefsControll::oneCommit();
    recordStars();
    if (PlayerPrefsControll::GetTries(GameData::Level()) > 0)
        PlayerPrefsControll::SaveTries(GameData::Level(), 0);
    PlayerPrefsControll::SaveHigh(GameData::Level(), end_.score);
    PlayerPrefsControll::SetBest(GameData::Level());
    showMessage("  completed");
    level_ui::setShown(ReplayWenWin, true);
    level_ui::setShown(Next, true);
    PlayerPrefsControll::SaveLevel(GameData::Level());
}

// Before the high score is saved, so that "New best!" compares with the one from before.
void PanelGameOver::recordStars() {
    int stars = level_stars::earned(end_.score);
    bool best = end_.score > PlayerPrefsControll::GetHigh(GameData::Level());
    PlayerPrefsControll::SaveStars(GameData::Level(), stars);
    if (auto* row = Stars ? Stars->GetComponent<StarRow>() : nullptr) row->Fill(stars, best);
}

void PanelGameOver::Failed() {
    level_ui::play(SoundController::FAIL);
    // The softening of the next attempts follows the failures in a row.
    PlayerPrefsControll::SaveTries(GameData::Level(),
                                   PlayerPrefsControll::GetTries(GameData::Level()) + 1);
    showMessage("  failed");
    level_ui::setShown(ReplayWenFailed, true);
}

void PanelGameOver::showMessage(const char* ending) {
    if (!ThongBao) return;
    if (auto* text = ThongBao->GetComponent<engine::Text>()) {
        text->text = "Level " + std::to_string(GameData::Level()) + ending;
        text->color = {1, 1, 1, 1};
    }
}

void PanelGameOver::pressed() {
    if (++a >= 2) {
        if (auto* ads = AdsManager::Instance()) ads->ShowInterstitial();
        a = 0;
    }
    level_ui::play(SoundController::EAT);
}

void PanelGameOver::ButReplay() {
    pressed();
    MainGame::isrestart() = true;
    engine::SceneManager::ReloadScene();
}

void PanelGameOver::ButNext() {
    pressed();
    GameData::NextLevel() = true;
    engine::SceneManager::LoadSceneAsync("Map");
}

void PanelGameOver::ButCancel() {
    pressed();
    engine::SceneManager::LoadSceneAsync("Map");
}

// Not a press that leaves the level: it asks for no interstitial.
void PanelGameOver::ButWatch() {
    level_ui::play(SoundController::EAT);
    auto& desk = engine::replay::bestRunDesk(engine::Engine::current());
    if (!desk.watch) return refuseWatch("No best run to watch on this device");
    auto self = ref<PanelGameOver>();
    desk.watch(GameData::Level(), *this, [self](const std::string& why) {
        if (self) self->refuseWatch(why);
    });
}

// A run that cannot be shown (it no longer plays back as it was recorded) says so and the
// button goes.
void PanelGameOver::refuseWatch(const std::string& why) {
    level_ui::setShown(Watch, false);
    engine::showNotice(engine::Engine::current(), why);
}

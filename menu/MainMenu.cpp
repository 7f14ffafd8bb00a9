#include "menu/MainMenu.h"

#include <string>

#include "platform/Api.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/GameData.h"
#include "state/PlayerPrefsControll.h"

using namespace engine;

void MainMenu::Awake() {
    GameData::TestGame() = TestModel;
    PlayerPrefsControll::TheFirst();
    if (GameData::FirstStart()) {
        GameData::FirstStart() = false;
        StartCoroutine(Load());
    } else if (!GameData::NextLevel()) {
        GoMenu();
    } else {
        GameData::NextLevel() = false;
        Menu->SetActive(false);
        loading->SetActive(false);
        worldMap->SetActive(true);
        StartCoroutine(setScrollbarValue());
    }
}

void MainMenu::Start() {
    StartCoroutine(start());
}

void MainMenu::Update() {
    txtMyGold->text = std::to_string(GameData::Gold());
    Back();
    if (Menu->activeSelf()) Sound->sprite = GameData::Mute() ? soundOff : soundOn;
}

Routine MainMenu::Load() {
    co_await WaitForSeconds(3);
    GoMenu();
}

Routine MainMenu::setScrollbarValue() {
    co_await WaitForSeconds(0.1);
    ShowBest();
}

void MainMenu::ShowBest() {
    if (!scrollbar) return;
    float best = static_cast<float>(PlayerPrefsControll::GetBest());
    scrollbar->setValue(best / -50.0f + 1.0f);
    // The map moves before the next frame is drawn.
    Canvas::ForceUpdateCanvases();
}

Routine MainMenu::start() {
    co_await WaitForSeconds(0.5);
    SoundController::Intance()->StopAll();
    int hour = LocalTime::hour();
    bool night = hour < 6 || hour > 18;
    SoundController::Intance()->Play(
        night ? SoundController::MAINMENU_NIGHT : SoundController::MAINMENU_MORNING, true);
}

void MainMenu::GoMenu() {
    lv1->SetActive(true);
    loading->SetActive(false);
    worldMap->SetActive(false);
    Menu->SetActive(true);
}

void MainMenu::GoMap() {
    lv1->SetActive(false);
    worldMap->SetActive(true);
    Menu->SetActive(false);
    loading->SetActive(false);
}

void MainMenu::soundClick() {
    Debug::Log(std::string(GameData::Mute() ? "True" : "False") + "sound");
    GameData::Mute() = !GameData::Mute();
    SoundController::Intance()->StopAll(GameData::Mute());
    Sound->sprite = GameData::Mute() ? soundOff : soundOn;
}

void MainMenu::FreeGold() {
    Debug::Log("gold for you");
    GameData::Gold() = GameData::GoldPlus(GameData::Gold(), 1);
    PlayerPrefsControll::SaveGold(GameData::Gold());
}

void MainMenu::Back() {
    if (!Input::GetBackKeyDown()) return;
    if (Shop->activeSelf()) Shop->SetActive(false);
    if (!Menu->activeSelf()) {
        GoMenu();
        return;
    }
    if (Quit->activeSelf()) {
        Application::Quit();
        return;
    }
    if (!Application::canQuit()) return;  // a page: the back key is the browser's
    Quit->SetActive(true);
    yes->onClick.AddListener([self = ref<MainMenu>()] {
        if (self) self->Yes();
    });
    no->onClick.AddListener([self = ref<MainMenu>()] {
        if (self) self->No();
    });
}

void MainMenu::Yes() {
    Application::Quit();
}

void MainMenu::No() {
    Quit->SetActive(false);
}

void MainMenu::OnApplicationQuit() {
    GameData::FirstStart() = true;
    for (GameObject* object : Engine::current().objects())
        if (object->activeInHierarchy()) Destroy(*object);
}

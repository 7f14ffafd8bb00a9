#include "menu/Shop.h"

#include "platform/Api.h"
#include "platform/ui/Button.h"
#include "sound/SoundController.h"

using namespace engine;

void Shop::Start() {
    playButton->onClick.AddListener([self = ref<Shop>()] {
        if (self) self->Play();
    });
}

void Shop::Update() {
    if (playing_.takeEnded()) panelGray->SetActive(false);
}

void Shop::Play() {
    SoundController::Intance()->Play(SoundController::CLICK);
    panelGray->SetActive(true);
    StartCoroutine(play(playing_.ticket()));
}

Routine Shop::play(RoutineWatch::Ticket ticket) {
    co_await WaitForSeconds(1.4);
    SoundController::Intance()->StopAll();
    SceneManager::LoadSceneAsync("MainGame");
    *ticket = true;
}

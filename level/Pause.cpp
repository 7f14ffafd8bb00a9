/*
 * Drives the pause panel from the shared GameControll pause flag, which Update mirrors into the
 * image's fill. The resume button and the back key both end in Resume, which clears the flag,
 * hides the panel and sets the time scale back to 1.
 */
#include "level/Pause.h"

#include "board/GameControll.h"
#include "level/LevelUi.h"
#include "platform/Api.h"

void Pause::Start() {
    image = engine::RefTo(gameObject().GetComponent<engine::Image>());
    if (image) image->fillAmount = 0;
    auto self = ref<Pause>();
    if (resume)
        resume->onClick.AddListener([self] {
            if (self) self->Resume();
        });
    if (menu)
        menu->onClick.AddListener([self] {
            if (self) self->Menu();
        });
}

void Pause::Update() {
    if (image) image->fillAmount = GameControll::isPause() ? 1.0f : 0.0f;
    if (engine::Input::GetBackKeyDown() && GameControll::isPause())
        StartCoroutine(resumeAfterSteps());
}

engine::Routine Pause::resumeAfterSteps() {
    co_await engine::WaitForEndOfFrame();
    // Asked again after the wait: the resume button may have cleared the flag in the same frame,
    // and Resume would run twice.
    if (GameControll::isPause()) Resume();
}

void Pause::Resume() {
    level_ui::play(SoundController::EAT);
    GameControll::isPause() = false;
    gameObject().SetActive(false);
    engine::Time::setTimeScale(1);
}

void Pause::Menu() {
    level_ui::play(SoundController::EAT);
    engine::SceneManager::LoadScene("Map");
}

/*
 * Captures the screen at the end of a frame, shows the picture in a panel and lets the player
 * share it or close the panel. OnClick starts TakeScreenshot, which stores the texture, opens the
 * panel and starts showButton to bring up the buttons later. Sharing reads texture_, so it works
 * on the latest capture. Cancel and the back key both end in callcancel, which puts the panel
 * away.
 */
#include "services/ScreenShot.h"

#include "platform/Api.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/GameData.h"

namespace ScreenCapture = engine::ScreenCapture;

namespace {
// Stays silent when no sound controller is registered, so the buttons work without one.
void playClick() {
    if (SoundController::Intance()) SoundController::Intance()->Play(SoundController::CLICK);
}
void setShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

ScreenShot::ScreenShot()
    : width(engine::Engine::current().screenWidth()),
      height(engine::Engine::current().screenHeight()) {}

void ScreenShot::Start() {
    rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Each listener holds a Ref rather than a bare this, and tests it first, so a press after this
    // component is gone does nothing.
    if (auto* own = gameObject().GetComponent<engine::Button>())
        own->onClick.AddListener([self = ref<ScreenShot>()] {
            if (self) self->OnClick();
        });
    if (facebookShare)
        facebookShare->onClick.AddListener([self = ref<ScreenShot>()] {
            if (self) self->ShareScreenShotToFacebook();
        });
    if (cancel)
        cancel->onClick.AddListener([self = ref<ScreenShot>()] {
            if (self) self->Cancel();
        });
    // The open panel is above the result panel: back closes it, as its cancel button does.
    engine::Input::AnswerBackKey(
        *this, engine::BackKeyRoute::kTopPanelLayer, [self = ref<ScreenShot>()] {
            // Returns false while the panel is gone or hidden, and true only once Cancel has run.
            if (!self || !self->panelScreenshot || !self->panelScreenshot->activeSelf())
                return false;
            self->Cancel();
            return true;
        });
}

void ScreenShot::OnClick() {
    playClick();
    StartCoroutine(TakeScreenshot());
}

// The panel stays up to say where the picture went; its share button goes, its work done.
void ScreenShot::ShareScreenShotToFacebook() {
    playClick();
    const std::string name = "Fruit Cascade " + engine::Engine::current().clock().stamp() + ".png";
    const std::string line = ScreenCapture::SharePicture(texture_, name);
    engine::Engine::current().log().write("share: " + line);
    setSaid(line);
    // Hidden for this picture only: showButton brings the button back after the next capture.
    setShown(facebookShare ? &facebookShare->gameObject() : nullptr, false);
}

void ScreenShot::setSaid(const std::string& line) {
    if (!said) return;
    said->text = line;
    // An empty line hides the text object instead of leaving a blank one showing.
    setShown(&said->gameObject(), !line.empty());
}

void ScreenShot::Cancel() {
    playClick();
    callcancel();
}

// Hides the buttons as well as the panel, so that the next capture opens without them and
// showButton can reveal them after its delay.
void ScreenShot::callcancel() {
    setShown(facebookShare ? &facebookShare->gameObject() : nullptr, false);
    setShown(cancel ? &cancel->gameObject() : nullptr, false);
    setShown(panelScreenshot.get(), false);
}

engine::Routine ScreenShot::TakeScreenshot() {
    // The frame must be fully drawn before its pixels are read, and the panel is opened only after
    // the capture, so it does not appear in its own picture.
    co_await engine::WaitForEndOfFrame();
    // The backend copies the drawn pixels inside `rect` (the whole screen) into a new RGB
    // texture and uploads it in one step.
    const int texture = ScreenCapture::CaptureToTexture();
    texture_ = texture;
    GameData::ScreenShot() = ScreenCapture::CreateSprite(texture, rect, {0.5f, 0.5f});
    setSaid("");
    setShown(panelScreenshot.get(), true);
    StartCoroutine(showButton());
    const engine::Engine& e = engine::Engine::current();
    // The panel's sprite takes the engine's size at this moment, while width and height were read
    // once in the constructor. Both sprites share the one texture, with their pivot at the centre.
    const engine::Rect screen{0, 0, static_cast<float>(e.screenWidth()),
                              static_cast<float>(e.screenHeight())};
    if (img) img->sprite = ScreenCapture::CreateSprite(texture, screen, {0.5f, 0.5f});
}

engine::Routine ScreenShot::showButton() {
    co_await engine::WaitForSeconds(1);
    setShown(facebookShare ? &facebookShare->gameObject() : nullptr, true);
    setShown(cancel ? &cancel->gameObject() : nullptr, true);
}

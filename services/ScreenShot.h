#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// On the capture button: a press captures the frame as drawn, keeps it in GameData.ScreenShot and
// opens a panel showing it, whose share and cancel buttons appear a second later. Both only
// close the panel: nothing leaves the device.
class ScreenShot : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panelScreenshot;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Button> facebookShare;
    engine::Ref<engine::Button> cancel;

    ScreenShot();
    void Start() override;

  private:
    void OnClick();
    void ShareScreenShotToFacebook();
    void Cancel();
    void callcancel();
    engine::Routine TakeScreenshot();
    engine::Routine showButton();

    engine::Rect rect;
    int width;
    int height;
};

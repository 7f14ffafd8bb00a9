#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// On the capture button: a press captures the frame as drawn, keeps it in GameData.ScreenShot and
// opens a panel showing it, whose share and cancel buttons appear a second later. Share hands
// the picture to the player (a PNG in the pictures folder on a desktop, the share sheet or a
// download in a browser) and the panel says where it went; cancel closes the panel.
class ScreenShot : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panelScreenshot;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Button> facebookShare;
    engine::Ref<engine::Button> cancel;
    engine::Ref<engine::Text> said;  // optional: the panel's line saying where the picture went

    ScreenShot();
    void Start() override;

  private:
    void OnClick();
    void ShareScreenShotToFacebook();
    void Cancel();
    void callcancel();
    void setSaid(const std::string& line);
    engine::Routine TakeScreenshot();
    engine::Routine showButton();

    engine::Rect rect;
    int width;
    int height;
    int texture_ = 0;  // the last capture
};

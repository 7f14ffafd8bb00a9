/*
 * Ties the component names used in scene files to loaders that add the matching behaviour to an
 * object. Only the ScreenShot loader reads fields from the scene; the others just add their
 * component.
 */
#include "services/Register.h"

#include <mutex>

#include "platform/content/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/MyBoard.h"
#include "services/ReadTXT.h"
#include "services/ScreenShot.h"

void registerServiceComponents() {
    static std::once_flag once;
    // The flag makes repeated calls harmless: the names are registered on the first call and later
    // calls do nothing.
    std::call_once(once, [] {
        // The identifiers are settings (content/settings/ads.json), so the component has no fields.
        engine::RegisterComponent("AdsManager",
                                  [](engine::GameObject& object, const engine::Fields&) {
                                      object.AddComponent<AdsManager>();
                                  });
        // The leaderboard's identifier is a setting (content/settings/social.json).
        engine::RegisterComponent("MyBoard", [](engine::GameObject& object, const engine::Fields&) {
            object.AddComponent<MyBoard>();
        });
        engine::RegisterComponent(
            "ScreenShot", [](engine::GameObject& object, const engine::Fields& f) {
                auto& s = object.AddComponent<ScreenShot>();
                // ScreenShot::Start attaches its listeners through these references, so the
                // buttons must be set before it runs.
                s.panelScreenshot = engine::RefTo(f.object("panelScreenshot"));
                s.img = engine::RefTo(f.component<engine::Image>("img"));
                s.facebookShare = engine::RefTo(f.component<engine::Button>("facebookShare"));
                s.cancel = engine::RefTo(f.component<engine::Button>("cancel"));
                // Looked up only when the scene names it; otherwise the reference stays empty and
                // ScreenShot::setSaid does nothing.
                if (f.has("said")) s.said = engine::RefTo(f.component<engine::Text>("said"));
                // Start listens for the capture press on the object's own Button, so without one
                // no press could reach OnClick. The Button must already be on the object when this
                // loader runs.
                if (!object.GetComponent<engine::Button>())
                    f.fail("type", "the object has no Button");
            });
        engine::RegisterComponent("ReadTXT", [](engine::GameObject& object, const engine::Fields&) {
            object.AddComponent<ReadTXT>();
        });
    });
}

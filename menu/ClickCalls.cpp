#include "menu/ClickCalls.h"

#include <functional>
#include <map>
#include <string>

#include "menu/BoardPanel.h"
#include "menu/DailyGift.h"
#include "menu/MainMenu.h"
#include "menu/city.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "services/AdsManager.h"
#include "services/MyBoard.h"

using namespace engine;

namespace {

using Call = std::function<void(GameObject& target)>;

// The behaviour is looked up at the click: it may be loaded after this button.
template <class T>
Call on(void (T::*method)()) {
    return [method](GameObject& target) {
        if (T* t = target.GetComponent<T>()) {
            (t->*method)();
            return;
        }
        Engine::current().log().error("click: object \"" + target.path() +
                                      "\" has no behaviour for this call");
    };
}

const std::map<std::string, Call>& calls() {
    static const std::map<std::string, Call> table = {
        {"MainMenu.GoMap", on(&MainMenu::GoMap)},
        {"MainMenu.GoMenu", on(&MainMenu::GoMenu)},
        {"MainMenu.soundClick", on(&MainMenu::soundClick)},
        {"MainMenu.FreeGold", on(&MainMenu::FreeGold)},
        {"MainMenu.ShowBest", on(&MainMenu::ShowBest)},
        {"DailyGift.Claim", on(&DailyGift::Claim)},
        {"city.button", on(&city::button)},
        {"MyBoard.UpLeaderBoad", on(&MyBoard::UpLeaderBoad)},
        {"BoardPanel.Open", on(&BoardPanel::Open)},
        {"BoardPanel.Close", on(&BoardPanel::Close)},
        {"BoardPanel.ShowBest", on(&BoardPanel::ShowBest)},
        {"BoardPanel.NextLevel", on(&BoardPanel::NextLevel)},
        {"BoardPanel.PreviousLevel", on(&BoardPanel::PreviousLevel)},
        {"BoardPanel.AnotherName", on(&BoardPanel::AnotherName)},
        {"BoardPanel.KeepName", on(&BoardPanel::KeepName)},
        {"hide", [](GameObject& target) { target.SetActive(false); }},
    };
    return table;
}

}  // namespace

void loadClickCall(GameObject& object, const Fields& f) {
    Button* button = object.GetComponent<Button>();
    if (!button) f.fail("call", "the object has no Button");
    std::string name = f.String("call");
    if (name == "AdsManager.IsVideoRewardAvailable") {
        button->onClick.AddListener([] {
            if (AdsManager* ads = AdsManager::Instance()) ads->IsVideoRewardAvailable();
        });
        return;
    }
    auto it = calls().find(name);
    if (it == calls().end()) f.fail("call", "no click action named \"" + name + "\"");
    button->onClick.AddListener([call = it->second, target = RefTo(f.object("target"))] {
        if (target) call(*target);
    });
}

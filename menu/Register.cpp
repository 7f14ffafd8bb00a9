#include "menu/Register.h"

#include <mutex>

#include "menu/BoardPanel.h"
#include "menu/BuyControll.h"
#include "menu/ClickCalls.h"
#include "menu/DailyGift.h"
#include "menu/FixScreen.h"
#include "menu/LevelControll.h"
#include "menu/LevelRows.h"
#include "menu/LevelShow.h"
#include "menu/MainMenu.h"
#include "menu/Shop.h"
#include "menu/ShopMission.h"
#include "menu/city.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

Ref<GameObject> objectRef(const Fields& f, const char* key) {
    return RefTo(f.object(key));
}
template <class T>
Ref<T> componentRef(const Fields& f, const char* key) {
    return RefTo(f.component<T>(key));
}

void loadMainMenu(GameObject& o, const Fields& f) {
    auto& m = o.AddComponent<MainMenu>();
    m.loading = objectRef(f, "loading");
    m.worldMap = objectRef(f, "worldMap");
    m.scrollbar = componentRef<Scrollbar>(f, "scrollbar");
    m.Menu = objectRef(f, "Menu");
    m.Shop = objectRef(f, "Shop");
    m.Play = objectRef(f, "Play");
    m.Quit = objectRef(f, "Quit");
    m.yes = componentRef<Button>(f, "yes");
    m.no = componentRef<Button>(f, "no");
    m.TestModel = f.Bool("TestModel", false);
    m.Sound = componentRef<Image>(f, "Sound");
    m.soundOn = f.sprite("soundOn");
    m.soundOff = f.sprite("soundOff");
    m.txtMyGold = componentRef<Text>(f, "txtMyGold");
    m.freeGold = componentRef<Button>(f, "freeGold");
    m.lv1 = objectRef(f, "lv1");
}

void loadDailyGift(GameObject& o, const Fields& f) {
    auto& g = o.AddComponent<DailyGift>();
    g.menu = objectRef(f, "menu");
    g.label = componentRef<Text>(f, "label");
}

void loadCity(GameObject& o, const Fields& f) {
    auto& c = o.AddComponent<city>();
    c.panel1 = objectRef(f, "panel1");
    c.panel2 = objectRef(f, "panel2");
}

void loadLevelControll(GameObject& o, const Fields& f) {
    auto& l = o.AddComponent<LevelControll>();
    l.define(readLevelDef(f));
    l.panelShop = objectRef(f, "panelShop");
}

void loadLevelShow(GameObject& o, const Fields& f) {
    auto& s = o.AddComponent<LevelShow>();
    s.txtLevel = componentRef<Text>(f, "txtLevel");
    s.txtTarget = componentRef<Text>(f, "txtTarget");
    s.keo0 = componentRef<Image>(f, "keo0");
    s.keo1 = componentRef<Image>(f, "keo1");
    s.keo2 = componentRef<Image>(f, "keo2");
    s.dua = f.sprite("dua");
    s.dau = f.sprite("dau");
    s.hanh = f.sprite("hanh");
    s.tao = f.sprite("tao");
    s.ot = f.sprite("ot");
    s.ngo = f.sprite("ngo");
    s.playOn = f.sprite("playOn");
    s.playOff = f.sprite("playOff");
    s.play = componentRef<Image>(f, "play");
    if (!o.GetComponent<Button>()) f.fail("play", "a level card needs a Button on its object");
}

void loadShop(GameObject& o, const Fields& f) {
    auto& s = o.AddComponent<Shop>();
    s.playButton = componentRef<Button>(f, "playButton");
    s.panelGray = objectRef(f, "panelGray");
}

Ref<Image> fruitIcon(const Fields& f, const char* key) {
    Ref<Image> icon = componentRef<Image>(f, key);
    if (!icon->gameObject().GetComponentInChildren<Text>())
        f.fail(key, "a fruit icon needs a count text inside it");
    return icon;
}

void loadShopMission(GameObject& o, const Fields& f) {
    auto& m = o.AddComponent<ShopMission>();
    m.title = componentRef<Text>(f, "title");
    m.target = componentRef<Text>(f, "target");
    m.fruit0 = fruitIcon(f, "fruit0");
    m.fruit1 = fruitIcon(f, "fruit1");
    m.fruit2 = fruitIcon(f, "fruit2");
    if (f.has("goals")) m.goals = componentRef<Text>(f, "goals");
}

void loadBuyControll(GameObject& o, const Fields& f) {
    auto& b = o.AddComponent<BuyControll>();
    b.isX2 = f.Bool("isX2");
    b.time = f.Int("time", 0);
    if (!b.isX2 && b.time < 1) f.fail("time", "an extra-time booster sells 1 second or more");
    b.buy = componentRef<Image>(f, "buy");
    b.buyOn = f.sprite("buyOn");
    b.buyOff = f.sprite("buyOff");
    b.price = f.Int("price");
    if (b.price < 0) f.fail("price", "must be 0 or more");
    b.txtPrice = componentRef<Text>(f, "txtPrice");
    b.info = componentRef<Text>(f, "info");
    if (!o.GetComponent<Button>()) f.fail("buy", "a booster needs a Button on its object");
}

void loadBoardPanel(GameObject& o, const Fields& f) {
    auto& b = o.AddComponent<BoardPanel>();
    b.panel = objectRef(f, "panel");
    b.prompt = objectRef(f, "prompt");
    b.content = objectRef(f, "content");
    b.title = componentRef<Text>(f, "title");
    b.status = componentRef<Text>(f, "status");
    b.promptName = componentRef<Text>(f, "promptName");
    const std::string path = f.String("row");
    b.row = Engine::current().resources().Load(path);
    if (!b.row) f.fail("row", "no template \"" + path + "\"");
    b.levels = f.Int("levels");
    if (b.levels < 1) f.fail("levels", "must be 1 or more");
}

}  // namespace

void registerMenuComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterComponent("MainMenu", loadMainMenu);
        RegisterComponent("city", loadCity);
        RegisterComponent("DailyGift", loadDailyGift);
        RegisterComponent("FixScreen",
                          [](GameObject& o, const Fields&) { o.AddComponent<FixScreen>(); });
        RegisterComponent("LevelControll", loadLevelControll);
        RegisterComponent("LevelShow", loadLevelShow);
        RegisterComponent("Shop", loadShop);
        RegisterComponent("ShopMission", loadShopMission);
        RegisterComponent("BuyControll", loadBuyControll);
        RegisterComponent("LevelCards", loadLevelCards);
        RegisterComponent("BoardPanel", loadBoardPanel);
        RegisterComponent("OnClick", loadClickCall);
    });
}

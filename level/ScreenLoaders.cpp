/*
 * Builds the level screens' components from content fields. A loader adds its component, then
 * fills its references through three helpers: objectRef for a plain object, componentRef for a
 * component, and objectWith for an object that must carry a given component. registerLevelScreens
 * ties the loaders to their names.
 */
#include "level/ScreenLoaders.h"

#include "level/CentreRow.h"
#include "level/LodingTime.h"
#include "level/MainGame.h"
#include "level/PanelGameOver.h"
#include "level/Pause.h"
#include "level/StarRow.h"
#include "level/targ.h"
#include "platform/content/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using engine::Fields;
using engine::GameObject;
using engine::RefTo;

namespace {

engine::Ref<GameObject> objectRef(const Fields& f, const char* key) {
    return RefTo(f.object(key));
}

template <class T>
engine::Ref<T> componentRef(const Fields& f, const char* key) {
    return RefTo(f.component<T>(key));
}

// The object, checked to carry the component it is used for on itself.
template <class T>
engine::Ref<GameObject> objectWith(const Fields& f, const char* key, const char* what) {
    // PanelGameOver looks its components up at the moment of use and skips a missing one silently,
    // so a button without a Button would just do nothing. Checking here reports it at load
    // instead, with the key and the object's path.
    GameObject* o = f.object(key);
    if (!o->GetComponent<T>()) f.fail(key, "object \"" + o->path() + "\" has no " + what);
    return RefTo(o);
}

void loadMainGame(GameObject& o, const Fields& f) {
    auto& m = o.AddComponent<MainGame>();
    m.Timer = componentRef<engine::Text>(f, "Timer");
    m.txtScore = componentRef<engine::Text>(f, "txtScore");
    // Kept as objects although a component is required, because MainGame::Start hides them whole.
    m.target = objectWith<engine::Text>(f, "target", "Text");
    m.keo1 = objectWith<engine::Image>(f, "keo1", "Image");
    m.keo2 = objectWith<engine::Image>(f, "keo2", "Image");
    // No component is demanded of the three panels: they are taken as plain objects.
    m.panelGray = objectRef(f, "panelGray");
    m.panelGameOver = objectRef(f, "panelGameOver");
    m.panelPause = objectRef(f, "panelPause");
}

void loadLodingTime(GameObject& o, const Fields& f) {
    auto& t = o.AddComponent<LodingTime>();
    t.LevelText = componentRef<engine::Text>(f, "LevelText");
    t.loading = componentRef<engine::Image>(f, "loading");
    t.timeText = componentRef<engine::Text>(f, "timeText");
    auto* control = f.component<engine::Button>("pauseControl");
    t.pauseControl = RefTo(control);
    // The listener keeps a Ref, not the local reference t, so a click that comes after the
    // component is gone finds bar empty and does nothing.
    auto bar = t.ref<LodingTime>();
    control->onClick.AddListener([bar] {
        if (bar) bar->pause();
    });
}

void loadTarg(GameObject& o, const Fields& f) {
    auto& t = o.AddComponent<targ>();
    t.help = objectRef(f, "help");
    t.p = objectRef(f, "p");
    t.Target = objectWith<engine::Text>(f, "Target", "Text");
    t.Keo1 = objectWith<engine::Image>(f, "Keo1", "Image");
    t.Keo2 = objectWith<engine::Image>(f, "Keo2", "Image");
    // Without this button the help card can still be dismissed with the back key.
    if (f.has("helpClose")) t.helpClose = componentRef<engine::Button>(f, "helpClose");
}

void loadPanelGameOver(GameObject& o, const Fields& f) {
    auto& p = o.AddComponent<PanelGameOver>();
    p.BG_GameOver = objectWith<engine::Image>(f, "BG_GameOver", "Image");
    p.keo1 = objectWith<engine::Image>(f, "keo1", "Image");
    p.keo2 = objectWith<engine::Image>(f, "keo2", "Image");
    p.ReplayWenWin = objectWith<engine::Button>(f, "ReplayWenWin", "Button");
    p.ReplayWenFailed = objectWith<engine::Button>(f, "ReplayWenFailed", "Button");
    p.Next = objectWith<engine::Button>(f, "Next", "Button");
    p.Cancel = objectWith<engine::Button>(f, "Cancel", "Button");
    p.Target = objectWith<engine::Text>(f, "Target", "Text");
    p.ThongBao = objectWith<engine::Text>(f, "ThongBao", "Text");
    p.Score = objectWith<engine::Text>(f, "Score", "Text");
    // Not checked for a CentreRow: GameOver looks for one and leaves the buttons where they are if
    // there is none.
    p.Buttons = objectRef(f, "Buttons");
    // The last three keys may be left out. Without Stars the earned stars are still saved by
    // recordStars, but not drawn; without Watch no best run is offered.
    if (f.has("Stars")) p.Stars = objectRef(f, "Stars");
    if (f.has("starGoals")) p.starGoals = objectWith<engine::Text>(f, "starGoals", "Text");
    if (f.has("Watch")) p.Watch = objectWith<engine::Button>(f, "Watch", "Button");
}

void loadStarRow(GameObject& o, const Fields& f) {
    auto& row = o.AddComponent<StarRow>();
    // Both sprites are needed, since a row draws its unlit stars too; the label for a new best is
    // optional.
    row.starOn = f.sprite("starOn");
    row.starOff = f.sprite("starOff");
    if (f.has("newBest")) row.newBest = objectWith<engine::Text>(f, "newBest", "Text");
}

void loadPause(GameObject& o, const Fields& f) {
    auto& p = o.AddComponent<Pause>();
    p.resume = componentRef<engine::Button>(f, "resume");
    p.menu = componentRef<engine::Button>(f, "menu");
}

void loadCentreRow(GameObject& o, const Fields& f) {
    // The gap is 20 when the content gives none.
    o.AddComponent<CentreRow>().gap = f.Float("gap", 20);
}

}  // namespace

void registerLevelScreens() {
    // This function has no guard against a second call; registerLevelComponents calls it inside
    // its call_once.
    engine::RegisterComponent("MainGame", loadMainGame);
    engine::RegisterComponent("LodingTime", loadLodingTime);
    engine::RegisterComponent("targ", loadTarg);
    engine::RegisterComponent("StarRow", loadStarRow);
    engine::RegisterComponent("PanelGameOver", loadPanelGameOver);
    engine::RegisterComponent("Pause", loadPause);
    engine::RegisterComponent("CentreRow", loadCentreRow);
}

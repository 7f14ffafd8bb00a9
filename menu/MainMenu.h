#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Image;
class Scrollbar;
class Text;
}  // namespace engine

// Runs the "Map" scene: picks the first screen (loading, main menu or the scrolled world map),
// starts the menu music, shows the gold, toggles sound, gives free gold and handles the back key.
class MainMenu : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> worldMap;
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> Shop;
    engine::Ref<engine::GameObject> Play;
    engine::Ref<engine::GameObject> Quit;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;
    bool TestModel = false;
    engine::Ref<engine::Image> Sound;
    engine::SpriteRef soundOn, soundOff;
    engine::Ref<engine::Text> txtMyGold;
    engine::Ref<engine::Button> freeGold;
    engine::Ref<engine::GameObject> lv1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void GoMenu();
    void GoMap();
    void soundClick();
    void FreeGold();
    // Scrolls the world map to the best level reached, as coming back from a level does.
    void ShowBest();
    void Back();
    void Yes();
    void No();

  private:
    engine::Routine Load();
    engine::Routine setScrollbarValue();
    engine::Routine start();
};

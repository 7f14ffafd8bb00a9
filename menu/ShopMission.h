#pragma once
#include <string>

#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Tells on the pre-level shop panel which level it is for and what that level asks: "Level N"
// and the target score, or the fruit to collect with their counts. It reads the level the
// player's click copied into the game state, so it is always the level about to start.
class ShopMission : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> target;  // a score level's target
    // Fruit icons, each with a count text inside: one centred icon, or a pair.
    engine::Ref<engine::Image> fruit0, fruit1, fruit2;
    // Optional: what the second and third star need, and the extra time after failures.
    engine::Ref<engine::Text> goals;

    void Update() override;

    static std::string goalsText();

  private:
    void showFruit(engine::Image& icon, const engine::SpriteRef& sprite, int count);
};

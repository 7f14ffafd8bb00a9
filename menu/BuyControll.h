#pragma once
#include "menu/RoutineWatch.h"
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// A booster button of the shop: double score (isX2) or extra seconds, bought once with gold.
class BuyControll : public engine::Behaviour {
  public:
    bool isX2 = false;
    int time = 0;
    engine::Ref<engine::Image> buy;
    engine::SpriteRef buyOn, buyOff;
    int price = 0;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> info;

    void Awake() override;
    void Update() override;
    void OnClick();

  private:
    engine::Routine clearInfo(RoutineWatch::Ticket ticket);
    bool bought() const;
    void showBought();

    engine::Ref<engine::Button> myBut;
    // A `clearInfo` ended by hiding the panel leaves its message to be cleared when the panel
    // shows again.
    RoutineWatch clearing_;
};

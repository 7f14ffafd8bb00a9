#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "state/GameData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LevelControll;

// Draws a level card: number, lock, mission target and high score. Decided once per scene.
class LevelShow : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> txtTarget;
    engine::Ref<engine::Image> keo0;
    engine::Ref<engine::Image> keo1;
    engine::Ref<engine::Image> keo2;
    engine::SpriteRef dua, dau, hanh, tao, ot, ngo;
    engine::SpriteRef playOn, playOff;
    engine::Ref<engine::Image> play;

    void Awake() override;
    void Start() override;
    // Sets the mission's fruit pictures in GameData once the definition has been copied.
    void setImageKeoCollection();

  private:
    engine::SpriteRef GetSprite(GameData::Collection collection) const;
    void showFruit(engine::Image& icon, const GameData::Collection& collection);
    void showHigh(int high);

    engine::Ref<LevelControll> levelcontroll;
};

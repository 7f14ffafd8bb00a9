#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "state/GameData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LevelControll;

// Draws a level card: number, lock, mission target and high score. Decided once per scene. A
// locked card answers a tap with the click sound and a short shake.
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
    void Update() override;
    // Sets the mission's fruit pictures in GameData once the definition has been copied.
    void setImageKeoCollection();

  private:
    engine::SpriteRef GetSprite(GameData::Collection collection) const;
    void showFruit(engine::Image& icon, const GameData::Collection& collection);
    void showHigh(int high);
    // A tap on a locked card: the click sound and a short shake, so the tap is not lost.
    void refused();

    engine::Ref<LevelControll> levelcontroll;
    float shakeLeft_ = 0;  // seconds of shake still to play
    float restX_ = 0;      // where the card sits when still
};

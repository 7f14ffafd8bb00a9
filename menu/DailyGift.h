#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The menu's free gold as a daily gift: a press gives MainMenu::FreeGold once per calendar day
// of the local clock, the day saved in the same commit as the gold. The control pops when the
// gift is taken and then, greyed, says how long until the next one.
class DailyGift : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> menu;  // carries the MainMenu (looked up at the press)
    engine::Ref<engine::Text> label;
    static constexpr float kPopSeconds = 0.4f;

    void Start() override;
    void Update() override;
    void Claim();
    bool available() const;
    // "Next gift in 13 h 59 m", or the label's own text while the gift waits.
    std::string labelText() const;

  private:
    void pop();
    std::string readyText_;  // the label as the content wrote it
    float poppedAt_ = -1;
};

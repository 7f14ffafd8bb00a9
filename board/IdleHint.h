#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameControll;

// Help for a player who is stuck: after kIdleSeconds without a tap while the board takes taps,
// the best group for the mission (a kind still needed first, then the largest) pulses gently
// until the next tap. The board attaches it beside itself.
class IdleHint : public engine::Behaviour {
  public:
    static constexpr float kIdleSeconds = 5;
    static constexpr float kPulseSeconds = 1.2f;  // one fade and back

    void Update() override;
    // The tiles pulsing now (none while no hint shows).
    const std::vector<engine::Ref<engine::GameObject>>& pulsing() const { return pulsing_; }

  private:
    void show(const GameControll& board);
    void stop();
    void pulse();

    float idle_ = 0;
    float shownAt_ = 0;
    std::vector<engine::Ref<engine::GameObject>> pulsing_;
};

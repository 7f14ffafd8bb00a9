#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Swaps one panel for another, once: panel2 starts hidden and replaces panel1 on button().
class city : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel1;
    engine::Ref<engine::GameObject> panel2;

    void Start() override;
    void button();
};

#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// A row of three stars (its children, images): none shown until told. On a map card the
// earned stars show at once; on the result panel they light one by one with a sound, and
// "New best!" follows when the level's high score rose.
class StarRow : public engine::Behaviour {
  public:
    engine::SpriteRef starOn, starOff;
    engine::Ref<engine::GameObject> newBest;  // optional

    void Awake() override;
    void Show(int stars);
    void Fill(int stars, bool best);
    int lit() const { return lit_; }  // stars lit so far

  private:
    engine::Routine fillIn(int stars, bool best);
    void light(int count);

    int lit_ = 0;
};

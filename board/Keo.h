#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "state/GameData.h"

// The behaviour on every tile. The board steers a tile only through these fields; the tile
// does its own motion: it grows, flies toward another point or settles into its cell.
class Keo : public engine::Behaviour {
  public:
    int Row = 0;
    int Column = 0;
    std::string type;
    bool addtoList = false;
    bool big = false;
    bool isCombo = false;
    bool isCheck = false;
    bool scale = false;
    bool reset = false;
    GameData::KEOCOLLECTION NameCollection = GameData::DAU;

    void Update() override;
    void OnDestroy() override;

    // Where the tile settles: the rest position of its cell for its collider's size now.
    engine::Vec3 restPosition() const;

  private:
    friend class GameControll;
    engine::Vec3 target();
    void leaveEffect();

    bool growing_ = false;
    engine::Ref<engine::Behaviour> board_;  // the board that made the tile
};

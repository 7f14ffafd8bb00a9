#pragma once
#include "platform/content/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

// Draws the board under the tiles: a panel behind the grid and a faint cell at every rest
// position, laid out with the board's own constants.
class BoardBackdrop : public engine::Behaviour {
  public:
    engine::SpriteRef frame;         // the panel behind the whole grid
    engine::SpriteRef cell;          // one per cell
    float tileSize = 0.72f * 0.38f;  // a tile's collider size in the world
    float cellScale = 1.0f;          // a cell's size as a share of the tile pitch
    float margin = 0.16f;            // panel edge beyond the outer cells, in world units
    engine::Color frameColor;
    engine::Color cellColor;

    void Start() override;

  private:
    void addPicture(const char* name, engine::SpriteRef sprite, engine::Vec3 at, engine::Vec2 size,
                    engine::Color color, int order);
};

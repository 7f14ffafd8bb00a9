#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The board's cells, [row, column] with row 0 at the bottom. A cell is empty when it holds no
// tile or its tile has been destroyed.
class KeoGrid {
  public:
    KeoGrid() = default;
    KeoGrid(int rows, int columns)
        : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool inside(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < columns_; }
    // The tile in the cell; null when empty or outside the grid.
    engine::GameObject* at(int r, int c) const { return inside(r, c) ? cell(r, c).get() : nullptr; }
    void set(int r, int c, engine::GameObject* keo) {
        if (inside(r, c)) cells_[index(r, c)] = engine::RefTo(keo);
    }

  private:
    size_t index(int r, int c) const { return static_cast<size_t>(r) * columns_ + c; }
    const engine::Ref<engine::GameObject>& cell(int r, int c) const { return cells_[index(r, c)]; }

    int rows_ = 0, columns_ = 0;
    std::vector<engine::Ref<engine::GameObject>> cells_;
};

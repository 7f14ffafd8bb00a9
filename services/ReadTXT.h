#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"

// Diagnostic: before its first frame, writes each whole number of the text resource "New" to
// the debug log as it stores it in a 3 by 3 grid. Nothing else reads the grid.
class ReadTXT : public engine::Behaviour {
  public:
    using Grid = std::array<std::array<int32_t, 3>, 3>;

    void Start() override;

    const Grid& grid() const { return list; }  // for inspection

  private:
    void loadlist(int val);
    // False, with an error line, when `token` is not a 32-bit whole number.
    bool store(const std::string& token);

    std::optional<std::string> asset;
    std::string textasset;
    std::optional<std::string> tam;
    Grid list{};
    int x = 0;
    int y = 0;
};

#pragma once
#include <optional>

namespace engine {

// A screen size the game asks for. The backend takes it when it can: a desktop window takes the
// size (the monitor's mode is never changed); a phone honours what its platform allows.
struct ScreenResolution {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool operator==(const ScreenResolution&) const = default;
};

namespace Screen {
// The current engine's request; a newer request replaces one not yet taken.
void SetResolution(int width, int height, bool fullScreen);
// The request not yet taken, for the backend; it is taken once.
std::optional<ScreenResolution> takeResolutionRequest();
}  // namespace Screen

}  // namespace engine

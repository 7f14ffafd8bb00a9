#include "platform/core/ScreenRequest.h"

namespace engine {

namespace {
std::optional<ScreenResolution>& pending() {
    static std::optional<ScreenResolution> request;
    return request;
}
}  // namespace

void Screen::SetResolution(int width, int height, bool fullScreen) {
    pending() = ScreenResolution{width, height, fullScreen};
}

std::optional<ScreenResolution> Screen::takeResolutionRequest() {
    auto request = pending();
    pending().reset();
    return request;
}

}  // namespace engine

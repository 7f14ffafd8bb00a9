#include "platform/core/ScreenRequest.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
struct Request {
    std::optional<ScreenResolution> pending;
};
std::optional<ScreenResolution>& pending() {
    return Engine::current().context<Request>().pending;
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

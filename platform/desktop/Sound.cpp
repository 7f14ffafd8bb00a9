#include "platform/Backend.h"

namespace engine {

// A desktop plays through the SDL device (platform/sdl/AudioOut.cpp), its callback on its own
// thread.
std::unique_ptr<HostSound> openHostSound() {
    return nullptr;
}

}  // namespace engine

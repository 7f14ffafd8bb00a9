#pragma once

namespace engine {

// "FrameProbe": a behaviour that writes its steps to the debug log, so a scene file can show
// that scenes load, steps run in the frame order and routines resume on simulated time.
void registerProbe();

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace engine {

// The null screen: no window, no pixels, no sound, no events of its own. The engine's frames
// run as under any screen (its draw hook is called) and nothing is shown; input comes only from
// the caller (Engine::input()), time from the caller's steps. What has no screen links this
// instead of SDL: the simulator, the fuzz targets, a server re-playing runs. A window is
// refused with `error` set (null); otherwise the engine's screen is `options`' size (0: the
// engine's own).
std::unique_ptr<Display> openNullDisplay(Engine& engine, const ScreenOptions& options,
                                         std::string& error);

}  // namespace engine

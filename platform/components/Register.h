#pragma once

namespace engine {

// Registers the loaders of every engine component (world, audio and UI) for content files.
// Call once before loading scenes. UI input needs installUiEvents (platform/ui/UiEvents.h).
void registerEngineComponents();

}  // namespace engine

#pragma once
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

enum class RendererMode { Automatic, Software, Accelerated };

// FC_RENDERER=software|accelerated in the environment, else `forceSoftware`, else automatic.
RendererMode rendererMode(bool forceSoftware);

// A renderer for the window: accelerated with vsync where a real GPU drives it; SDL's software
// renderer where the only GL is a software one (llvmpipe, softpipe, SwiftShader), where it
// draws 2D sprites for far less CPU and memory. `description` tells which was chosen and why.
Renderer createWindowRenderer(SDL_Window* window, RendererMode mode, std::string& description);

}  // namespace engine::sdl

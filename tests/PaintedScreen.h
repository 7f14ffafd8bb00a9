/*
 * Lets a test draw without a window: a painter draws through a software renderer into a surface in
 * memory, whose bytes pixels() exposes. Each layer uses the one before it, so the members' order
 * matters: they are destroyed in reverse, with the libraries shut down last.
 */
#pragma once
#include <SDL_image.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/Painter.h"

// A software-rendered screen of its own, the engine's screen size, with a painter on it.
struct PaintedScreen {
    struct Libraries {
        Libraries() {
            TTF_Init();
            IMG_Init(IMG_INIT_PNG);
        }
        ~Libraries() {
            IMG_Quit();
            TTF_Quit();
        }
    } libraries;  // first: the rest is SDL's
    engine::sdl::Surface surface;
    engine::sdl::Renderer renderer;
    std::unique_ptr<engine::sdl::Painter> painter;

    explicit PaintedScreen(engine::Engine& e) {
        // Four bytes a pixel; on a little-endian machine ARGB8888 lies in memory as blue, green,
        // red, alpha.
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, e.screenWidth(), e.screenHeight(), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        painter = std::make_unique<engine::sdl::Painter>(
            renderer.get(), e.log(), engine::sdl::findFontFile(FC_CONTENT_DIR, e.log()));
    }
    const unsigned char* pixels() const {
        // Points into the surface, so it is valid only while this object lives; rows are the
        // surface's pitch apart.
        return static_cast<const unsigned char*>(surface->pixels);
    }
};

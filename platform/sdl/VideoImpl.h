#pragma once
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/Video.h"

namespace engine {

namespace sdl {
// SDL's video (and with it its event queue) started and ended under the gate wakeFrames takes.
bool openEvents();
void closeEvents();
}  // namespace sdl

// SDL, SDL_image and SDL_ttf, started for as long as the video lives (all reference-counted).
struct SdlLibraries {
    explicit SdlLibraries(bool video);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    bool video;
    bool ok = false;
};

struct Video::Impl {
    Impl(Engine& e, const VideoOptions& o)
        : libraries(o.window), engine(e), options(o), sizeChosen(o.sizeChosen) {}
    ~Impl();

    SdlLibraries libraries;  // first: everything below is SDL's until it is gone
    Engine& engine;
    VideoOptions options;
    std::string fontFile;
    std::string description;
    sdl::Window window;
    sdl::Surface surface;  // offscreen only
    sdl::Renderer renderer;
    std::unique_ptr<sdl::Painter> painter;
    DrawList last, next;
    std::string scene;  // of the last frame drawn
    bool drawn = false;
    bool redraw = true;    // the frame's pixels were lost (resized; exposed on a GPU)
    bool exposed = false;  // the window lost its pixels, the frame kept them: present it again
    bool shown = false;    // the window is hidden until its first frame is painted
    long long frames = 0;
    bool sizeChosen = false;  // the window keeps its size over the game's requests
    bool fingerDown = false;
    long long finger = 0;
    sdl::Surface captured;  // the pixels of the last capture, kept for sharing it
    int capturedTexture = 0;
    // Work the engine does ahead for this video (pictures made ahead) checks it is still here.
    std::shared_ptr<char> alive = std::make_shared<char>();

    bool openWindow(std::string& error);
    bool openOffscreen(int width, int height, std::string& error);
    void syncScreenSize();
    // Shows the painted frame: a software frame by the boxes that changed, the first one
    // whole, as the window appears.
    void present();
    void sendFrame();
    // Paints the last drawn frame again (or the current one when none was drawn) and reads it.
    sdl::Surface readFrame();
};

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Mixer;
struct DrawList;

// What a backend supplies to the runner: a screen (Display, opened by openDisplay) and the
// functions below. The screen comes from platform/sdl (a window, or an offscreen surface) or
// platform/null (nothing: no pixels, no sound); the host around the frames (a desktop process,
// a browser page) from platform/desktop or platform/web, picked by the FC_HOST build option.
// A screen tells the engine its size in real pixels with Engine::setScreenSize, at the start and
// whenever it changes; the engine lays out and draws for that size.
class Display {
  public:
    virtual ~Display() = default;
    // Hands the input and window events that arrived since the last frame to the engine.
    virtual void pollEvents(Engine&) = 0;
    // The engine's draw hook: shows the frame (a screen shows it only when it changed).
    virtual void draw(Engine&) = 0;
    // Sleeps until input arrives or `maxMs` pass.
    virtual void waitForEvent(int maxMs) = 0;
    // True when input is waiting to be read.
    virtual bool eventPending() const = 0;
    // Frames rasterised so far.
    virtual long long framesDrawn() const = 0;
    // Memory held by the rasterised pictures.
    virtual size_t textureBytes() const = 0;
    // True for a window a player sees.
    virtual bool isWindow() const = 0;
    // Plays `engine`'s sound from now on (one engine's mixer reaches the audio device at a
    // time); a screen without sound ignores it.
    virtual void soundFrom(Engine& /*engine*/) {}

    // Optional captures: a screen without pixels refuses them in words.
    // The frame as drawn, as a PNG.
    virtual bool screenshot(const std::string& png, std::string& error) {
        error = "no screen to capture: " + png;
        return false;
    }
    // Every picture of the content on one sheet, `scale` times their own size.
    virtual bool gallery(const std::string& png, float /*scale*/, std::string& error) {
        error = "no renderer for the gallery: " + png;
        return false;
    }
    // Paints `list` (at its own screen size) on a fresh surface and writes it as a PNG.
    virtual bool paintPng(const DrawList& /*list*/, const std::string& png, std::string& error) {
        error = "no renderer for " + png;
        return false;
    }
};

struct ScreenOptions {
    bool window = false;        // else offscreen
    int width = 0, height = 0;  // 0: the size the game asks for
};

// The SDL screen: a window (with the audio device), or offscreen. (The null screen's opener is
// platform/null/NullDisplay.h.)
std::unique_ptr<Display> openDisplay(Engine& engine, const ScreenOptions& options,
                                     std::string& error);

// Sound that the host plays itself, each clip handed over once and mixed off the main thread (a
// browser's Web Audio). The host follows the mixer's voices; the mixer then only keeps time.
class HostSound {
  public:
    virtual ~HostSound() = default;
    // Every frame: starts, stops and sets the host's voices as the mixer has them now.
    virtual void follow(const Mixer& mixer) = 0;
};
// Null where the host has no sound of its own (a desktop: the SDL device's callback mixes).
std::unique_ptr<HostSound> openHostSound();

// A message box for an error that stops a window's start before any window opens.
void showStartError(const std::string& text);

// One frame of a window returns how many milliseconds it may rest before the next one (0 for
// the next frame at the frame rate, more while the screen stays still: Engine::restMilliseconds),
// or kRunOver.
constexpr int kRunOver = -1;
// Wakes a resting frame loop from any thread (work was posted for the next frame).
void wakeFrames();

// From now on a request to terminate (SIGTERM, SIGINT, SIGHUP on a desktop) is not fatal: it is
// kept for terminationSignal() and wakes a resting frame loop, so the run ends as a quit does.
// Call it before any thread starts.
void watchTermination();
// The signal that asked the run to end, or 0.
int terminationSignal();

// Where a picture for the player goes, `name` being its file name: on a desktop a file in the
// user's pictures folder (XDG_PICTURES_DIR), in a browser a file the page then offers. Empty,
// with `error` saying why, when there is no such place.
std::string newPicturePath(const std::string& name, std::string& error);
// The picture at `path` (from newPicturePath) is written: a browser offers it to share or
// downloads it. Gives the line that tells the player where it went.
std::string pictureWritten(const std::string& path);
// The host's own SVG renderer, where it has one (a browser's, far faster than ours and off the
// game's code): Ready once it can draw the picture `file` (whose text is `svg`), Decoding while
// it reads it (the first call starts that), None when there is none or it cannot read it.
enum class HostPicture { Ready, Decoding, None };
HostPicture hostPicture(const std::string& file, const std::string& svg);
// Draws a picture hostPicture() called Ready into `width` x `height` RGBA pixels, unpremultiplied.
void hostDrawPicture(const std::string& file, int width, int height, unsigned char* rgba);
// The same, straight into the GL texture bound now (its level 0, RGBA): no copy through the
// game's memory. False when the host cannot.
bool hostUploadPicture(const std::string& file, int width, int height);
// Rows [y, y + rows) of the picture drawn `width` x `height`, into the same rows of the GL
// texture bound now: a big picture made a strip at a time. False when the host cannot.
bool hostUploadPictureRows(const std::string& file, int width, int height, int y, int rows);

using FrameFn = std::function<int()>;

// Calls `frame` until it returns kRunOver, then `over`. A desktop loops here and sleeps between
// frames, and returns false when the run is over. A browser calls `frame` from its animation
// frames: this returns true at once, and what the frame uses must outlive the caller.
bool runFrames(Engine& engine, Display& display, double fps, FrameFn frame,
               std::function<void()> over);

// The host's part in saving: after a save of the store `ok`, makes the data durable (a browser
// copies its data folder to the page's storage) or tells the player it could not be saved.
void storeSaved(bool ok);
// A file of the data folder was written outside the store (a kept run, the leaderboard's
// credentials): a browser copies the folder to the page's storage now, so a reload keeps it.
void dataWritten();

// Bad content or a failed start, in words: on the terminal, and on the page in a browser.
void reportError(const std::string& text);

// False in a browser: there is nothing to quit to.
bool canQuit();

// True in a browser: the page sizes the canvas, and the game's resolution requests are moot.
bool hostSizesScreen();

// True in a browser: the page shows the canvas itself, and its own icons stand for a window's.
bool hostShowsScreen();

// True in a browser: the page's canvas keeps its pixels from one frame to the next (WebGL's
// preserved drawing buffer), so a frame repaints only what changed on a GPU renderer too.
bool screenKeepsPixels();

}  // namespace engine

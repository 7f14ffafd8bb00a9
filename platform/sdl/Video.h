#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Mixer;
struct DrawList;

// A modal message box of its own; does nothing where no display can show one.
void showMessageBox(const std::string& title, const std::string& text);

struct VideoOptions {
    bool window = true;  // false: an offscreen surface (headless), no display needed
    int width = 480, height = 800;
    // The size was chosen from outside (the command line): the game's own resolution request
    // leaves the window as it is.
    bool sizeChosen = false;
    bool forceSoftware = false;  // FC_RENDERER=software|accelerated overrides this
    std::string title = "Fruit Cascade";
    // Offscreen, a changed frame is painted only when it is read (a screenshot or a capture);
    // set this to paint every changed frame as a window does, to measure drawing.
    bool paintEveryChange = false;
    // Off: every changed frame is repainted whole, to compare with painting only the changes.
    bool paintChangesOnly = true;
};

// The screen: a resizable window (its drawable pixels are the engine's screen) or an offscreen
// surface, both drawn by the same code. A frame is rasterised and presented only when what it
// shows differs from the frame before.
class Video {
  public:
    // Null with `error` set when no window or renderer can be made. Sets the engine's screen size.
    static std::unique_ptr<Video> create(Engine& engine, const VideoOptions& options,
                                         std::string& error);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Mouse and first touch become the engine's primary press, move and release (screen
    // pixels); Escape and the Android back key the back key; closing the window quits; a resize
    // sets the screen size; losing focus or minimising runs the application-pause steps.
    void pollEvents(Engine& engine);
    // Sleeps until an input or window event arrives, or `maxMs` pass; leaves the event queued.
    void waitForEvent(int maxMs);
    // True when input waits in the queue (a window only).
    bool eventPending() const;
    // The engine's draw hook: builds the frame's draw list and draws it only when it changed.
    void draw(Engine& engine);

    // The frame as drawn, as a PNG.
    bool screenshot(const std::string& png, std::string& error);
    // The frame as drawn: rows of 24-bit RGB, top row first.
    bool readFrame(std::vector<unsigned char>& rgb, int& width, int& height);
    // A contact sheet of every picture under content/pictures with its name, `scale` times
    // the pictures' own size.
    bool gallery(const std::string& png, float scale, std::string& error);
    // Paints `list` (at its own screen size) on a fresh surface and writes it as a PNG.
    bool paintPng(const DrawList& list, const std::string& png, std::string& error);
    // Copies the drawn frame into a new 24-bit RGB texture; gives its id for a Sprite's
    // `texture` (see ScreenCapture::CreateSprite). 0 on failure.
    int captureScreen();
    // Writes the capture `texture` (the last one) as a PNG named `name` for the player; gives
    // the line that says where it went, or why it did not.
    std::string sharePicture(int texture, const std::string& name);
    bool textureSize(int texture, int& width, int& height) const;

    bool isWindow() const;
    long long framesDrawn() const;    // frames rasterised so far
    long long pixelsPainted() const;  // pixels repainted so far, for benches
    size_t textureBytes() const;      // memory of the rasterised pictures kept
    std::string rendererDescription() const;

    struct Impl;

  private:
    explicit Video(std::unique_ptr<Impl> impl);
    void dropPicturesNotIn(const DrawList& list);
    void readPicturesAhead(const Engine& engine);
    void rasteriseHiddenAhead(Engine& engine);
    std::unique_ptr<Impl> impl_;
};

// The audio device: its callback fills the output from the engine's mixer. While it is open,
// the engine does not advance the mixer on simulated time.
class AudioOut {
  public:
    static std::unique_ptr<AudioOut> open(Engine& engine, std::string& error);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;
    // From now on the device plays `engine`'s mixer; the device stays open (a browser would
    // want a tap to start a new one).
    void playFrom(Engine& engine);
    Mixer& mixer() { return *mixer_; }  // the device's thread, under its lock

  private:
    explicit AudioOut(Engine& engine);
    Engine* engine_;
    Mixer* mixer_;
    unsigned device_ = 0;
};

}  // namespace engine

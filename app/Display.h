#pragma once
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
struct DrawList;
}  // namespace engine

// What the runner needs of a screen: a real window, an offscreen surface, or nothing.
class Display {
  public:
    virtual ~Display() = default;
    virtual void pollEvents(engine::Engine&) {}
    virtual void draw(engine::Engine&) {}
    // Sleeps until input arrives or `maxMs` pass.
    virtual void waitForEvent(int) {}
    virtual long long framesDrawn() const { return 0; }
    virtual size_t textureBytes() const { return 0; }
    virtual bool screenshot(const std::string& png, std::string& error) {
        error = "no screen to capture: " + png;
        return false;
    }
    virtual bool gallery(const std::string& png, float, std::string& error) {
        error = "no renderer for the gallery: " + png;
        return false;
    }
    virtual bool paintPng(const engine::DrawList&, const std::string& png, std::string& error) {
        error = "no renderer for " + png;
        return false;
    }
    virtual bool isWindow() const { return false; }
};

// The SDL screen for these options (a window, or offscreen when headless).
std::unique_ptr<Display> openDisplay(engine::Engine& engine, const Options& options,
                                     std::string& error);

// A message box for an error that stops a window's start before any window opens.
void showStartError(const std::string& text);

#include "platform/null/NullDisplay.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {

// Every frame passes unseen; the captures keep the contract's refusals.
class NullDisplay final : public Display {
  public:
    void pollEvents(Engine&) override {}
    void draw(Engine&) override {}
    // Nothing can arrive: the caller's loop decides how long a rest lasts.
    void waitForEvent(int) override {}
    bool eventPending() const override { return false; }
    long long framesDrawn() const override { return 0; }
    size_t textureBytes() const override { return 0; }
    bool isWindow() const override { return false; }
};

}  // namespace

std::unique_ptr<Display> openNullDisplay(Engine& engine, const ScreenOptions& options,
                                         std::string& error) {
    if (options.window) {
        error = "no window: this build has no screen";
        return nullptr;
    }
    if (options.width > 0 && options.height > 0)
        engine.setScreenSize(options.width, options.height);
    return std::make_unique<NullDisplay>();
}

}  // namespace engine

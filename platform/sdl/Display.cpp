#include <memory>

#include "platform/Backend.h"
#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"

namespace engine {

namespace {

// The SDL screen, and in a window the audio device too.
class SdlDisplay : public Display {
  public:
    SdlDisplay(std::unique_ptr<Video> video, std::unique_ptr<AudioOut> audio)
        : video_(std::move(video)), audio_(std::move(audio)) {}
    void pollEvents(Engine& e) override { video_->pollEvents(e); }
    void draw(Engine& e) override { video_->draw(e); }
    void waitForEvent(int maxMs) override { video_->waitForEvent(maxMs); }
    bool eventPending() const override { return video_->eventPending(); }
    long long framesDrawn() const override { return video_->framesDrawn(); }
    size_t textureBytes() const override { return video_->textureBytes(); }
    bool screenshot(const std::string& png, std::string& error) override {
        return video_->screenshot(png, error);
    }
    bool gallery(const std::string& png, float scale, std::string& error) override {
        return video_->gallery(png, scale, error);
    }
    bool paintPng(const engine::DrawList& list, const std::string& png,
                  std::string& error) override {
        return video_->paintPng(list, png, error);
    }
    bool isWindow() const override { return video_->isWindow(); }

  private:
    std::unique_ptr<Video> video_;
    std::unique_ptr<AudioOut> audio_;
};

}  // namespace

std::unique_ptr<Display> openDisplay(Engine& engine, const ScreenOptions& options,
                                     std::string& error) {
    VideoOptions vo;
    vo.window = options.window;
    if (options.width > 0) {
        vo.width = options.width;
        vo.height = options.height;
        vo.sizeChosen = true;
    }
    auto video = Video::create(engine, vo, error);
    if (!video) return nullptr;
    std::unique_ptr<AudioOut> audio;
    if (options.window) {
        std::string audioError;
        audio = AudioOut::open(engine, audioError);
        if (!audio) engine.log().write("no sound: " + audioError);  // the game plays on silently
    }
    return std::make_unique<SdlDisplay>(std::move(video), std::move(audio));
}

void showStartError(const std::string& text) {
    showMessageBox("Fruit Cascade", text);
}

}  // namespace engine

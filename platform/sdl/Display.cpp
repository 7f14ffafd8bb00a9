#include <memory>

#include "platform/Backend.h"
#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"

namespace engine {

namespace {

// The SDL screen, and in a window the sound too, opened once the first frame is on screen:
// connecting to the sound server would delay it. The host's own sound where it has one (a
// page's Web Audio), else the SDL device.
class SdlDisplay : public Display {
  public:
    SdlDisplay(std::unique_ptr<Video> video, bool audio)
        : video_(std::move(video)), audioWanted_(audio) {}
    void pollEvents(Engine& e) override { video_->pollEvents(e); }
    void draw(Engine& e) override {
        video_->draw(e);
        if (audioWanted_ && video_->framesDrawn() > 0) openAudio(e);
        if (hostSound_) hostSound_->follow(e.mixer());
    }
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
    // An audio device still to open opens for the engine that draws its first frame.
    void soundFrom(Engine& e) override {
        if (audio_) audio_->playFrom(e);
    }

  private:
    void openAudio(Engine& e) {
        audioWanted_ = false;
        hostSound_ = openHostSound();
        if (hostSound_) return;
        std::string error;
        audio_ = AudioOut::open(e, error);
        if (!audio_) e.log().write("no sound: " + error);  // the game plays on silently
    }
    std::unique_ptr<Video> video_;
    bool audioWanted_;
    std::unique_ptr<AudioOut> audio_;
    std::unique_ptr<HostSound> hostSound_;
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
    return std::make_unique<SdlDisplay>(std::move(video), options.window);
}

void showStartError(const std::string& text) {
    showMessageBox("Fruit Cascade", text);
}

}  // namespace engine

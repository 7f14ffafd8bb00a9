#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/Backend.h"

#include "platform/sdl/VideoImpl.h"

namespace engine {

sdl::Surface Video::Impl::readFrame() {
    if (!drawn) buildDrawList(engine, last);
    painter->paint(last);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    sdl::Surface frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!frame) return nullptr;
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, frame->pixels,
                             frame->pitch) != 0)
        return nullptr;
    return frame;
}

bool Video::readFrame(std::vector<unsigned char>& rgb, int& width, int& height) {
    sdl::Surface frame = impl_->readFrame();
    if (!frame) return false;
    width = frame->w;
    height = frame->h;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgb[static_cast<size_t>(y) * width * 3],
                    static_cast<unsigned char*>(frame->pixels) + y * frame->pitch,
                    static_cast<size_t>(width) * 3);
    return true;
}

int Video::captureScreen() {
    Impl& m = *impl_;
    sdl::Surface frame = m.readFrame();
    if (!frame) return 0;
    sdl::Texture t(SDL_CreateTexture(m.renderer.get(), SDL_PIXELFORMAT_RGB24,
                                     SDL_TEXTUREACCESS_STATIC, frame->w, frame->h));
    if (!t || SDL_UpdateTexture(t.get(), nullptr, frame->pixels, frame->pitch) != 0) return 0;
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    m.capturedTexture = m.painter->pictures().addRuntime(std::move(t));
    m.captured = std::move(frame);
    return m.capturedTexture;
}

std::string Video::sharePicture(int texture, const std::string& name) {
    Impl& m = *impl_;
    if (!m.captured || texture != m.capturedTexture) return "This picture is gone: take it again";
    std::string error;
    const std::string path = newPicturePath(name, error);
    if (path.empty()) return "Cannot save the picture: " + error;
    if (IMG_SavePNG(m.captured.get(), path.c_str()) != 0)
        return "Cannot save the picture as " + path + ": " + IMG_GetError();
    return pictureWritten(path);
}

bool Video::textureSize(int texture, int& width, int& height) const {
    SDL_Texture* t = impl_->painter->pictures().runtime(texture);
    return t && SDL_QueryTexture(t, nullptr, nullptr, &width, &height) == 0;
}

}  // namespace engine

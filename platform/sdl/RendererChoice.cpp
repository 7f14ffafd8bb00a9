#include "platform/sdl/RendererChoice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine::sdl {

namespace {

// The GL implementation behind a GL renderer ("" for other renderers).
std::string glRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool softwareGl(const std::string& gl) {
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (gl.find(s) != std::string::npos) return true;
    return false;
}

// Desktop Linux without a DRM render node has no GPU: GL there could only be software, and
// merely opening it maps the whole of LLVM. Elsewhere assume a GPU and ask GL.
bool noGpuForSure() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

Renderer softwareRenderer(SDL_Window* window) {
    // Present the software renderer's surface straight to the window, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return Renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

std::string nameOf(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 ? info.name : "?";
}

}  // namespace

RendererMode rendererMode(bool forceSoftware) {
    const char* env = std::getenv("FC_RENDERER");
    if (env && std::strcmp(env, "software") == 0) return RendererMode::Software;
    if (env && std::strcmp(env, "accelerated") == 0) return RendererMode::Accelerated;
    return forceSoftware ? RendererMode::Software : RendererMode::Automatic;
}

Renderer createWindowRenderer(SDL_Window* window, RendererMode mode, std::string& description) {
    if (mode == RendererMode::Automatic && noGpuForSure()) {
        description = "software (no GPU render node)";
        return softwareRenderer(window);
    }
    if (mode != RendererMode::Software) {
        Renderer r(
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        std::string gl = r ? glRendererName(r.get()) : "";
        if (r && (mode == RendererMode::Accelerated || !softwareGl(gl))) {
            description = "accelerated (" + nameOf(r.get()) + (gl.empty() ? "" : ", " + gl) + ")";
            return r;
        }
        description = r ? "software (the GL is a software one: " + gl + ")"
                        : std::string("software (no accelerated renderer: ") + SDL_GetError() + ")";
    } else {
        description = "software (asked for)";
    }
    return softwareRenderer(window);
}

}  // namespace engine::sdl

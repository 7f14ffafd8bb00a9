#include "platform/sdl/FontFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/debug/Log.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {
const char* const kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* const kFallbacks[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};

std::string contentFont(const std::string& contentDir) {
    std::error_code ec;
    std::vector<std::string> found;
    for (auto& e : fs::directory_iterator(fs::path(contentDir) / "fonts", ec))
        if (e.path().extension() == ".ttf") found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}
}  // namespace

std::string findFontFile(const std::string& contentDir, Log& log) {
    if (std::string f = contentFont(contentDir); !f.empty()) return f;
    if (fs::exists(kComfortaa)) return kComfortaa;
    for (const char* f : kFallbacks) {
        if (!fs::exists(f)) continue;
        log.write(std::string("font: Comfortaa Bold is not installed (fonts-comfortaa), using ") +
                  f);
        return f;
    }
    log.error("no font found: texts will not be drawn (install fonts-comfortaa)");
    return {};
}

}  // namespace engine::sdl

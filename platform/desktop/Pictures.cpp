#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Backend.h"

namespace engine {

namespace {

std::string fromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_PICTURES_DIR as xdg-user-dirs writes it in user-dirs.dirs: a quoted path, maybe starting
// with $HOME.
std::string fromUserDirs(const std::string& home) {
    std::string config = fromEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string path = line.substr(key.size(), line.size() - key.size() - 1);
        if (path.rfind("$HOME", 0) == 0) path = home + path.substr(5);
        return path;
    }
    return "";
}

std::filesystem::path picturesFolder() {
    if (std::string dir = fromEnv("XDG_PICTURES_DIR"); !dir.empty()) return dir;
    const std::string home = fromEnv("HOME");
    if (std::string dir = fromUserDirs(home); !dir.empty()) return dir;
    return std::filesystem::path(home.empty() ? "." : home) / "Pictures";
}

}  // namespace

std::string newPicturePath(const std::string& name, std::string& error) {
    const std::filesystem::path folder = picturesFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the pictures folder " + folder.string() + " cannot be made";
        return "";
    }
    return (folder / name).string();
}

std::string pictureWritten(const std::string& path) {
    return "Saved as " + path;
}

// A desktop draws its SVGs itself (nanosvg, in the picture cache).
HostPicture hostPicture(const std::string&, const std::string&) {
    return HostPicture::None;
}

void hostDrawPicture(const std::string&, int, int, unsigned char*) {}

bool hostUploadPicture(const std::string&, int, int) {
    return false;
}

bool hostUploadPictureRows(const std::string&, int, int, int, int) {
    return false;
}

}  // namespace engine

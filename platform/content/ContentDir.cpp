/*
 * Locates the content folder and the program's own file. The path from executablePath is meant for
 * findContentDir, which skips the installed folder when that path is empty.
 */
#include "platform/content/ContentDir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

bool holdsContent(const fs::path& dir) {
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as having no content instead of
    // throwing.
    return fs::is_directory(dir / "scenes", ec);
}

}  // namespace

std::string findContentDir(const std::string& override, const std::string& executable,
                           const std::string& buildTree) {
    if (!override.empty()) return override;
    if (!executable.empty()) {
        fs::path installed = fs::path(executable).parent_path() / FC_INSTALLED_CONTENT;
        if (holdsContent(installed)) return installed.lexically_normal().string();
    }
    return buildTree;
}

std::string executablePath(const char* argv0, const std::string& selfLink) {
    std::error_code ec;
    fs::path self = fs::read_symlink(selfLink, ec);
    if (!ec) return self.string();
    std::string given = argv0 ? argv0 : "";
    // A bare command name was looked up by the shell and says nothing about its folder.
    if (given.find('/') == std::string::npos) return "";
    fs::path resolved = fs::canonical(given, ec);
    return ec ? "" : resolved.string();
}

}  // namespace engine

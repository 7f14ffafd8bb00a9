#pragma once

#include <string>

namespace engine {

// The content folder to run with: `override` when given (--content), else the installed
// `share/fruitcascade` found relative to the program's own folder (so a moved install still
// works), else `buildTree`. A candidate counts when it has a scenes/ folder; when none has, the
// build tree is returned so the error that follows names a real path.
std::string findContentDir(const std::string& override, const std::string& executable,
                           const std::string& buildTree = FC_CONTENT_DIR);

// The running program's own file: what `selfLink` points to, else argv[0] when it names a path;
// empty when neither tells.
std::string executablePath(const char* argv0, const std::string& selfLink = "/proc/self/exe");

}  // namespace engine

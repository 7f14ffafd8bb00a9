#include <string>

#include "platform/Backend.h"

// From web/share.js: offers the file to the system's share sheet, or downloads it. 1 when the
// share sheet was offered.
extern "C" int fc_share_picture(const char* path);

namespace engine {

// The page's file system holds the picture until the page has handed it on.
std::string newPicturePath(const std::string& name, std::string&) {
    return "/tmp/" + name;
}

std::string pictureWritten(const std::string& path) {
    return fc_share_picture(path.c_str()) ? "Choose where to share the picture"
                                          : "The picture is downloaded";
}

}  // namespace engine

#include <string>

#include "platform/Backend.h"

// From web/share.js: offers the file to the system's share sheet, or downloads it. 1 when the
// share sheet was offered.
extern "C" int fc_share_picture(const char* path);
// From web/pictures.js: the browser's SVG renderer. 1 ready, 0 decoding, -1 unreadable.
extern "C" int fc_picture_state(const char* file, const char* svg, int size);
extern "C" void fc_picture_draw(const char* file, int width, int height, unsigned char* rgba);
extern "C" int fc_picture_upload(const char* file, int width, int height);
extern "C" int fc_picture_upload_rows(const char* file, int width, int height, int y, int rows);

namespace engine {

// The page's file system holds the picture until the page has handed it on.
std::string newPicturePath(const std::string& name, std::string&) {
    return "/tmp/" + name;
}

std::string pictureWritten(const std::string& path) {
    return fc_share_picture(path.c_str()) ? "Choose where to share the picture"
                                          : "The picture is downloaded";
}

HostPicture hostPicture(const std::string& file, const std::string& svg) {
    const int state = fc_picture_state(file.c_str(), svg.data(), static_cast<int>(svg.size()));
    return state > 0 ? HostPicture::Ready : state == 0 ? HostPicture::Decoding : HostPicture::None;
}

void hostDrawPicture(const std::string& file, int width, int height, unsigned char* rgba) {
    fc_picture_draw(file.c_str(), width, height, rgba);
}

bool hostUploadPicture(const std::string& file, int width, int height) {
    return fc_picture_upload(file.c_str(), width, height) != 0;
}

bool hostUploadPictureRows(const std::string& file, int width, int height, int y, int rows) {
    return fc_picture_upload_rows(file.c_str(), width, height, y, rows) != 0;
}

}  // namespace engine

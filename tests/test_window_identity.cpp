#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/sdl/Video.h"

namespace {

// Opens a window (SDL's dummy video driver under ctest) for content in `contentDir`, shows its
// first frame (the icon is set once that is on screen) and returns the log lines that mention
// the window icon.
std::string openWindowWith(const std::string& contentDir) {
    engine::Engine e(contentDir);
    e.log().setEcho(false);
    std::string error;
    auto video = engine::Video::create(e, engine::VideoOptions{}, error);
    EXPECT_TRUE(video) << error;
    EXPECT_TRUE(video && video->isWindow());
    if (video) video->draw(e);
    std::string icon;
    for (auto& line : e.log().lines())
        if (line.find("window icon") != std::string::npos) icon += line + "\n";
    return icon;
}

}  // namespace

// The desktop matches a window to its desktop entry by class (X11) or app id (Wayland).
TEST(WindowIdentity, TheWindowIsNamedAfterTheDesktopEntry) {
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    EXPECT_EQ(openWindowWith(FC_CONTENT_DIR), "");
    ASSERT_NE(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), FC_APP_ID);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), FC_APP_ID);
}

TEST(WindowIdentity, AUsersOwnClassIsKept) {
    setenv("SDL_VIDEO_X11_WMCLASS", "mine", 1);
    openWindowWith(FC_CONTENT_DIR);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "mine");
    unsetenv("SDL_VIDEO_X11_WMCLASS");
}

// Content without the icon picture still opens its window; the log says what was missing.
TEST(WindowIdentity, AMissingIconIsLoggedNotFatal) {
    auto dir = std::filesystem::temp_directory_path() / ("fc-noicon-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string icon = openWindowWith(dir.string());
    std::filesystem::remove_all(dir);
    EXPECT_NE(
        icon.find("no window icon: cannot read " + dir.string() + "/pictures/ui/app_icon.svg"),
        std::string::npos)
        << icon;
}

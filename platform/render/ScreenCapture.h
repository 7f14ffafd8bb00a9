#pragma once
#include <functional>
#include <string>

#include "platform/content/Resources.h"

namespace engine {

class Engine;

// Copies of the drawn screen, for the game: the backend that draws an engine's frames
// answers for it.
namespace ScreenCapture {
// Copies the frame as drawn into a new 24-bit RGB texture of the screen's size and gives its
// id; 0 when the current engine has no screen.
int CaptureToTexture();
// A picture showing `rect` (pixels, origin top left) of a captured texture.
SpriteRef CreateSprite(int texture, Rect rect, Vec2 pivot);

// Hands the captured texture to the player as a PNG file named `name`: saved where pictures
// go, or offered to share (Backend.h, newPicturePath). Gives the line that says what happened.
std::string SharePicture(int texture, const std::string& name);

// For backends: who captures for `engine` (an empty function: nobody).
void setHandler(Engine& engine, std::function<int()> capture);
// For backends: who shares a capture for `engine` (an empty function: nobody).
void setShareHandler(Engine& engine, std::function<std::string(int, const std::string&)> share);
}  // namespace ScreenCapture

}  // namespace engine

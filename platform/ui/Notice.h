#pragma once
#include <string>

namespace engine {

class Engine;

// One line for the player that the game goes on past (saved progress moved aside, not saved):
// a dark strip across the top of the screen, above every canvas, through scene loads, for
// kNoticeSeconds.
constexpr double kNoticeSeconds = 8;
void showNotice(Engine& engine, const std::string& text);
// A small label in the top left corner, above every canvas, that stays for the engine's life
// and takes no presses: says what the screen shows (a playback, not the live game).
void showMarker(Engine& engine, const std::string& text);

}  // namespace engine

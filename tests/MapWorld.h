#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace engine {
class Store;
}

// The main menu's panel and its quit dialog.
inline constexpr const char* kMenu = "Canvas/Menu";
inline constexpr const char* kQuit = "Canvas/Quit";

// The "Map" scene from its content file on simulated time, with UI input, an empty in-memory
// store and a fresh game (a new engine), as on a fresh start of the application.
class MapWorld : public EngineFixture {
  protected:
    MapWorld();

    void setClock(int hour, int minute);
    void openMap();       // loads "Map" now
    void openMenu();      // a cold start, through the loading screen to the main menu
    void openWorldMap();  // the main menu's play control

    engine::GameObject& at(const std::string& path);  // an object of the scene, or a failure
    bool shown(const std::string& path);              // active in the hierarchy
    std::string textAt(const std::string& path);
    std::string spriteAt(const std::string& path);  // the picture name of an image
    bool interactable(const std::string& path);
    // What a mission box shows: its target text and its fruit icons as "picture count", ""
    // for each part that is hidden. `parts` names the target and the one, first and second icon.
    struct Mission {
        std::string target, one, first, second;
        bool operator==(const Mission&) const = default;
        friend void PrintTo(const Mission& m, std::ostream* os) {
            *os << "{" << m.target << " | " << m.one << " | " << m.first << " | " << m.second
                << "}";
        }
    };
    Mission missionIn(const std::string& box, const std::vector<std::string>& parts);
    // A press and release on the centre of the object, a frame each, as a finger makes them.
    void tap(const std::string& path);
    void back();  // the back key, in one frame

    static std::string card(int level);  // the path of a level's card
};

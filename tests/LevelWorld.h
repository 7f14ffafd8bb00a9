#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "board/GameControll.h"
#include "state/GameData.h"

// The game-over panel's path, the prefix of its children's.
inline const std::string kGameOverPanel = "Canvas/PanelGameOver/";

// A target of a collection level: `count` pieces of `kind`.
inline GameData::Collection need(GameData::KEOCOLLECTION kind, int count) {
    GameData::Collection c(kind);
    c.Count = count;
    return c;
}

// The level scene from its content file on simulated time, with a stand-in "Map" scene and a
// fresh in-memory store, prepared as every level scenario is (app/LevelScenario.h); a new
// engine is a fresh game.
class LevelWorld : public EngineFixture {
  protected:
    LevelWorld();

    // The level definition, as a level button sets it.
    void scoreLevel(int level, int targetScore, int time = 60);
    void collectLevel(int level, std::vector<GameData::Collection> targets, int time = 60);
    void setClock(int hour, int minute);
    void openLevel();  // loads "MainGame" now

    engine::GameObject& at(const std::string& path);  // an object of the scene, or a failure
    std::string textAt(const std::string& path);
    bool shown(const std::string& path);
    float fillAt(const std::string& path);
    void click(const std::string& path);  // what a tap on the button does
    // A press and release at the object's centre, a frame each, as a finger makes them; the
    // object need not be shown.
    void tap(const std::string& path);
    void tapScreen(engine::Vec2 screen);
    // Taps a tile of the largest group on the board, as a quick player does; false when the
    // board has no group of three.
    bool tapLargestGroup();
    void back();  // the back key, in one frame
    GameControll* board() const;
    void untilBoard();  // steps until the board controller exists
    // Ends the level as the board's clock does, then steps `seconds` more.
    void endLevel(double seconds);

    // How often the sound controller was asked for a clip ("WIN", "EAT"...) so far.
    int count(const std::string& clip) const;

  private:
    // Counts what the sound controller started this frame and stops it again, so that a clip
    // asked for in every frame counts in every frame.
    void listen();
    std::vector<std::string> played_;
};

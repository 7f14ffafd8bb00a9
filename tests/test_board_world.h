#pragma once
#include <string>
#include <vector>

#include "board/GameControll.h"
#include "board/Keo.h"
#include "platform/ui/Text.h"
#include "tests/EngineFixture.h"

// Reaches the board's private steps, so that tests can set up cells and run one step alone.
struct BoardTestAccess {
    static KeoGrid& grid(GameControll& b) { return b.Keos; }
    static std::vector<engine::Ref<engine::GameObject>>& listKeos(GameControll& b) {
        return b.listKeos;
    }
    static void scan(GameControll& b) { b.CheckAfterUpdateList(); }
    static float removalTime(const GameControll& b) { return b.time_Eat_Keo; }
};

// A level scene built in code on a prepared scenario engine (app/LevelScenario.h): camera, HUD
// texts, mission displays, panels, and a board attached as the level start attaches it. Kinds by
// letter: D Dau, U Dua, O Ot, T Tao, H Hanh, N Ngo; '.' an empty cell.
class BoardWorld : public EngineFixture {
  protected:
    BoardWorld();

    // Sets up GameData as the level start does, for a score level of `seconds`.
    void scoreLevel(int seconds = 60);
    void collectLevel(std::vector<GameData::Collection> targets);
    // Adds a sound controller with every clip, before the board.
    void addSound();
    GameControll& attach();
    // Lets every tile of the build land.
    void settle() { frames(150); }

    // Rows of kind letters, the top row (8) first as on screen.
    void setRows(const std::vector<std::string>& rows);
    void setKind(int r, int c, char letter);
    // Rows of kind letters of the grid now, top row first.
    std::vector<std::string> rows() const;

    engine::GameObject* cell(int r, int c) const { return board().keoAt(r, c); }
    Keo& keo(int r, int c) const { return *cell(r, c)->GetComponent<Keo>(); }
    // A press on the tile's centre in this frame (released in the next).
    void tapCell(int r, int c);
    void tapWorld(engine::Vec3 world);
    // Steps one frame with a press at the screen point; the release comes with the next.
    void tapScreen(engine::Vec2 screen);

    GameControll& board() const { return *board_; }
    engine::GameObject& level() { return *level_; }
    engine::GameObject *target = nullptr, *keo1 = nullptr, *keo2 = nullptr;
    engine::GameObject *panelGameOver = nullptr, *panelPause = nullptr;
    engine::Text *txtTimer = nullptr, *txtScore = nullptr;

  private:
    engine::GameObject& display(const char* name);
    engine::Ref<GameControll> board_;
    engine::GameObject* level_ = nullptr;
};

// Columns of D and U in turn: every column is a group, so the board always has a move, and
// groups of T, O, H or N placed on it stand alone.
extern const std::vector<std::string> kStripes;
// A board without any group of three.
extern const std::vector<std::string> kNoMove;

const char* kindOf(char letter);
char letterOf(const std::string& kind);

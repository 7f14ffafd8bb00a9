#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/BoardLayout.h"
#include "board/KeoGrid.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Keo;
struct LevelEnd;
namespace engine {
class Text;
}

// The board controller of a level: the grid of tiles, taps and groups, removal, collapse and
// refill, the reshuffle, points, collection progress and the level clock. Attach it at run time
// (its creation step runs inside the attach call), then hand it the seven references before
// its first frame.
class GameControll : public engine::Behaviour {
  public:
    static constexpr float Spacing = board_layout::kSpacing;
    static constexpr int speedCandyFall = board_layout::kSpeedCandyFall;
    static constexpr float startPointX = board_layout::kStartPointX;
    static constexpr float startPointY = board_layout::kStartPointY;
    engine::Ref<engine::Text> txtTimer;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::GameObject> Keo1;  // an image, with the count in a child's text
    engine::Ref<engine::GameObject> Keo2;
    engine::Ref<engine::GameObject> Target;  // a text
    static bool& isGameOver();
    engine::Ref<engine::GameObject> PanelGameOver;
    engine::Ref<engine::GameObject> PanelPause;
    static bool& isPause();

    // The references the level start hands over, in the order it sets them.
    struct HandOver {
        engine::Ref<engine::GameObject> Target, Keo1, Keo2;
        engine::Ref<engine::Text> txtTimer, txtScore;
        engine::Ref<engine::GameObject> PanelGameOver, PanelPause;
    };
    // Attaches a controller to `host` (its creation step runs here) and hands it `refs`.
    static GameControll& AttachTo(engine::GameObject& host, const HandOver& refs);
    // The current engine's board, once the level start has attached it; null before.
    static GameControll* Current();
    // Tells `listener`, while `owner` lives, of the level's end: once, when the board ends the
    // level, or at once when it is over already. A new level (MainGame::PrepareLevel) forgets
    // the end and its listeners, and the result panel's judgement of it.
    static void OnLevelEnd(engine::Object& owner, std::function<void(const LevelEnd&)> listener);
    static void ForgetLevelEnd();
    // Ends the level now, as the clock does at zero: taps stop and the end is told.
    void EndLevel();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause() override;

    // Makes the tile for cell [Row, Column] at its refill spawn point; `keo` is not used.
    engine::GameObject* newKeo(engine::GameObject* keo, int Row, int Column);

    // Read-only views for tools: the tile in a cell, taps accepted, seconds left, pending points.
    engine::GameObject* keoAt(int row, int column) const { return Keos.at(row, column); }
    int rows() const { return Keos.rows(); }
    int columns() const { return Keos.columns(); }
    bool acceptsTaps() const { return click; }
    int secondsLeft() const { return timeplay; }
    // The seconds the timer text shows: the clock as the newest clock check found it.
    int shownSeconds() const { return timeShown_; }
    static int pendingPoints() { return Score(); }
    // Seconds left on the clock when the mission was first met (the score reached, or the last
    // count of a collection); -1 until then.
    int secondsLeftAtGoal() const { return goalMetAt_; }
    // Moves every pending point into the level score at once: the result is judged on all of them.
    static void settlePoints();

  private:
    friend struct BoardTestAccess;
    enum class Spawn { Build, Refill, Reshuffle };

    engine::GameObject* makeKeo(int r, int c, Spawn spawn);
    void buildGrid(Spawn spawn);
    void handleTap();
    void checkKeo(engine::GameObject* keo, int x, int y, const std::string& type);
    void CheckNull(engine::GameObject* keo, int x, int y, const std::string& type);
    void collectGroup(engine::GameObject* keo, int x, int y, const std::string& type,
                      bool Keo::*mark, std::vector<engine::Ref<engine::GameObject>>& group);
    void WhenCheckSuccess();
    void removeGroup(float time, bool combo);
    engine::Routine ReturnClick(float time);
    engine::Routine UpdateKeo(float time);
    void updateKeo_Column(KeoGrid& grid, int x, int y);
    void CheckAfterUpdateList();
    void removeCheckNull();
    engine::Routine resetList();
    void UpDateCollection();
    void noteMissionMet();
    void showMissionCounts();
    void transferPoints();
    engine::Routine loadMission();
    engine::Routine setOldTime();
    engine::Routine UpDateTimePlay();
    void showTime(int seconds);
    engine::Routine watchPause();

    KeoGrid Keos;
    static constexpr int Row = 9;
    static constexpr int Column = 7;
    std::vector<engine::Ref<engine::GameObject>> listKeos;
    std::vector<engine::Ref<engine::GameObject>> checkList;
    static int& Score();  // points earned, not yet moved into the level score
    float time_Score_plus = 0.05f;
    int scoreStep_ = 10;  // points a count-up step moves, set at each removal
    bool click = false;
    float time_Eat_Keo = 0.15f;
    int timeplay = 0;
    int oldTime = 0;
    int newTime = 0;
    bool pausedAtFrameStart_ = false;  // isPause as the previous frame left it
    int goalMetAt_ = -1;
    int timeShown_ = 0;
};

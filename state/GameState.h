#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/OnceEvent.h"
#include "platform/core/Ref.h"
#include "state/GameData.h"

class AdsManager;
class GameControll;
class SoundController;

// What the result of a level needs, as the board saw it when the level ended.
struct LevelEnd {
    int score = 0;                 // every point earned, pending ones included
    int numKeo1 = 0, numKeo2 = 0;  // what was collected of the first and second target
    int secondsLeftAtGoal = -1;    // when the mission was first met; -1: never
};

// The game of one engine: what the design's behaviours keep as statics, held here as plain
// values so that a new engine is a fresh game. The design's names stay the vocabulary: each
// owner reaches its part through accessors (GameData::Score(), GameControll::isGameOver()).
struct GameState {
    // GameData's
    bool TestGame = false;
    bool FirstStart = true;
    int Gold = 0;
    bool NextLevel = false;
    bool Mute = false;
    int TimePlay = 0;
    int TimePlus = 0;
    int TimeSoft = 0;
    bool X2 = false;
    int Level = 0;
    GameData::MISSIONTYPE MissionType = GameData::COLLECTION;
    int TargetScore = 0;
    GameData::CollectionList KeoCollection;
    std::array<int, 2> Stars{0, 0};
    int NumKeo1 = 0;
    int NumKeo2 = 0;
    engine::SpriteRef Keo1;
    engine::SpriteRef Keo2;
    int TypePlay = 0;
    int MaxRow = 0;
    engine::PrefabRef IMGKEO;
    engine::Ref<engine::GameObject> TargetCombo;
    int Score = 0;
    int BaseScore = 0;
    std::string Name;
    engine::Vec3 vecReset;
    engine::SpriteRef ScreenShot;
    // The tile templates, loaded with the level.
    std::vector<engine::PrefabRef> listIMGKEO;

    // GameControll's
    bool isGameOver = false;
    bool isPause = false;
    int pendingScore = 0;  // GameControll::Score: points earned, not yet in the level score
    engine::Ref<GameControll> board;       // the level's board, once attached
    engine::OnceEvent<LevelEnd> levelEnd;  // told by the board when the level is over
    engine::OnceEvent<LevelEnd> judged;    // told by the result panel once it has judged the end

    bool isrestart = false;                        // MainGame's: set by the replay button
    bool targPause = false;                        // targ::isPause(): the popup is up
    engine::Ref<SoundController> soundController;  // SoundController::Intance()
    engine::Ref<AdsManager> adsManager;            // AdsManager::instance

    // The current engine's game.
    static GameState& current() { return engine::Engine::current().context<GameState>(); }
};

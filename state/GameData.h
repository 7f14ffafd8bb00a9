#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"

// The state shared by both scenes for the life of the engine (held in its GameState).
class GameData {
  public:
    enum MISSIONTYPE { COLLECTION = 0, SCORE = 1 };
    enum KEOCOLLECTION { DAU = 0, DUA = 1, OT = 2, TAO = 3, HANH = 4, NGO = 5 };

    // One collection target of a level.
    struct Collection {
        KEOCOLLECTION KeoCollection = DAU;
        int Count = 0;
        Collection() = default;
        explicit Collection(KEOCOLLECTION kind) : KeoCollection(kind), Count(0) {}
    };
    // Shared with the level definition that set it, which it must outlive.
    using CollectionList = std::shared_ptr<const std::vector<Collection>>;

    static bool& TestGame();
    static bool& FirstStart();
    static int& Gold();
    // Gold never grows past this: a balance near the integer's end would wrap into debt.
    static constexpr int kGoldCeiling = 999999;
    // `gold` with `added` more, held at the ceiling.
    static int GoldPlus(int gold, int added) {
        return gold >= kGoldCeiling - added ? kGoldCeiling : gold + added;
    }
    static bool& NextLevel();
    static bool& Mute();
    static int& TimePlay();
    static int& TimePlus();
    // The seconds that softening after failures added to TimePlay for this attempt.
    static int& TimeSoft();
    static bool& X2();
    static int& Level();
    static MISSIONTYPE& MissionType();
    static int& TargetScore();
    static CollectionList& KeoCollection();
    // The scores that earn the second and the third star in the current level (either kind
    // of mission); 0: no such star.
    static std::array<int, 2>& Stars();
    static int& NumKeo1();
    static int& NumKeo2();
    static engine::SpriteRef& Keo1();
    static engine::SpriteRef& Keo2();
    static int& TypePlay();
    static int& MaxRow();
    static engine::PrefabRef& IMGKEO();
    static engine::Ref<engine::GameObject>& TargetCombo();
    static int& Score();
    static int& BaseScore();
    static std::string& Name();
    static engine::Vec3& vecReset();
    static constexpr engine::Vec3 KeoScale{0.38f, 0.38f, 0.38f};
    static engine::SpriteRef& ScreenShot();

    static void AllLoadData();
    // A random tile template; sets IMGKEO and Name. Null (with a logged content error) when
    // no templates are loaded, which content validation rules out for shipped content.
    static engine::PrefabRef getBean();
    static KEOCOLLECTION getKeoCollection(const std::string& name);
    static engine::PrefabRef loadEF(const std::string& type);
    static const char* effectPath(const std::string& type);
    static size_t templateCount();

  private:
    static void getlistIMGKEO();
    static std::vector<engine::PrefabRef>& listIMGKEO();
};

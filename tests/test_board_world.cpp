#include "tests/test_board_world.h"

#include "app/LevelScenario.h"
#include "level/MainGame.h"
#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/FruitKinds.h"

using engine::GameObject;

namespace {
const char kLetters[] = "DUOTHN";
}  // namespace

const std::vector<std::string> kStripes(9, "DUDUDUD");
const std::vector<std::string> kNoMove = {"DUHNDUH", "HNDUHND", "DUHNDUH", "HNDUHND", "DUHNDUH",
                                          "HNDUHND", "DUHNDUH", "HNDUHND", "DUHNDUH"};

const char* kindOf(char letter) {
    for (int i = 0; i < 6; ++i)
        if (kLetters[i] == letter) return fruit_kinds::kAll[static_cast<size_t>(i)].picture;
    return nullptr;
}

char letterOf(const std::string& kind) {
    for (int i = 0; i < 6; ++i)
        if (kind == fruit_kinds::kAll[static_cast<size_t>(i)].picture) return kLetters[i];
    return '?';
}

BoardWorld::BoardWorld() {
    scenario::prepare(engine, {});
    engine.CreateObject("Main Camera").AddComponent<engine::Camera>().orthographicSize = 2.5f;
    txtScore = &engine.CreateObject("txtScore").AddComponent<engine::Text>();
    txtTimer = &engine.CreateObject("txtTimer").AddComponent<engine::Text>();
    target = &engine.CreateObject("Target");
    target->AddComponent<engine::Text>();
    keo1 = &display("Keo1");
    keo2 = &display("Keo2");
    panelGameOver = &engine.CreateObject("PanelGameOver");
    panelPause = &engine.CreateObject("PanelPause");
    panelGameOver->SetActive(false);
    panelPause->SetActive(false);
    scoreLevel();
}

GameObject& BoardWorld::display(const char* name) {
    GameObject& o = engine.CreateObject(name);
    o.AddComponent<engine::Image>();
    GameObject& count = engine.CreateObject("Count");
    count.SetParent(&o);
    count.AddComponent<engine::Text>();
    return o;
}

void BoardWorld::scoreLevel(int seconds) {
    applyLevelDef(scenario::scoreLevel(1, 1000, seconds));
    MainGame::PrepareLevel();
}

void BoardWorld::collectLevel(std::vector<GameData::Collection> targets) {
    applyLevelDef(scenario::collectLevel(1, std::move(targets), GameData::TimePlay()));
}

void BoardWorld::addSound() {
    auto& s = engine.CreateObject("SoundController").AddComponent<SoundController>();
    auto& r = engine.resources();
    s.Eat = r.clip("eat");
    s.Combo = r.clip("combo");
    s.Clear = r.clip("clear");
    s.Click = r.clip("click");
    frames(1);  // its first frame creates the sources
}

GameControll& BoardWorld::attach() {
    level_ = &engine.CreateObject("Level");
    auto& b = level_->AddComponent<GameControll>();
    b.Target = target->ref();
    b.Keo1 = keo1->ref();
    b.Keo2 = keo2->ref();
    b.txtTimer = engine::RefTo(txtTimer);
    b.txtScore = engine::RefTo(txtScore);
    b.PanelGameOver = panelGameOver->ref();
    b.PanelPause = panelPause->ref();
    board_ = b.ref<GameControll>();
    return b;
}

void BoardWorld::setKind(int r, int c, char letter) {
    KeoGrid& grid = BoardTestAccess::grid(board());
    GameObject* o = grid.at(r, c);
    if (letter == '.') {
        if (o) engine.DestroyImmediate(*o);
        grid.set(r, c, nullptr);
        return;
    }
    const char* kind = kindOf(letter);
    ASSERT_TRUE(o && kind) << "cell [" << r << ", " << c << "] letter " << letter;
    o->GetComponentInChildren<engine::SpriteRenderer>()->sprite = engine.resources().sprite(kind);
    Keo& k = *o->GetComponent<Keo>();
    k.type = kind;
    k.NameCollection = GameData::getKeoCollection(kind);
}

void BoardWorld::setRows(const std::vector<std::string>& rows) {
    ASSERT_EQ(rows.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(rows[i].size(), 7u) << "row " << 8 - i;
        for (int c = 0; c < 7; ++c) setKind(8 - i, c, rows[i][c]);
    }
}

std::vector<std::string> BoardWorld::rows() const {
    std::vector<std::string> out;
    for (int r = 8; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < 7; ++c) row += cell(r, c) ? letterOf(keo(r, c).type) : '.';
        out.push_back(row);
    }
    return out;
}

void BoardWorld::tapScreen(engine::Vec2 screen) {
    engine.input().press(screen);
    frames(1);
    engine.input().release(screen);  // seen in the next frame
}

void BoardWorld::tapWorld(engine::Vec3 world) {
    tapScreen(engine::Camera::main()->WorldToScreenPoint(world));
}

void BoardWorld::tapCell(int r, int c) {
    tapWorld(cell(r, c)->position());
}

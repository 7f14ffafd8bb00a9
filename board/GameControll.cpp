/*
 * Runs a level's board from the first fill to the end of the clock. A tap collects the touching
 * tiles of one type; three or more are scored, taken out of the grid and destroyed after a delay,
 * then the columns close up, new tiles fill the top, and the board is scanned for a remaining move
 * and reshuffled if there is none. Points wait in Score() and drain into GameData::Score() in
 * steps. The grid Keos and the Row and Column in each Keo must agree, since removal finds a tile's
 * cell through them.
 */
#include "board/GameControll.h"

#include <algorithm>

#include "board/BoardLayout.h"
#include "board/IdleHint.h"
#include "board/Keo.h"
#include "board/Points.h"
#include "platform/Api.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider2D.h"
#include "platform/components/Physics2D.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sound/SoundController.h"
#include "state/FruitKinds.h"
#include "state/GameData.h"
#include "state/GameState.h"

using engine::GameObject;
using engine::Ref;
using engine::Routine;

// These accessors return references into the current GameState, so callers assign through them as
// well as read.
bool& GameControll::isGameOver() {
    return GameState::current().isGameOver;
}
bool& GameControll::isPause() {
    return GameState::current().isPause;
}
int& GameControll::Score() {
    return GameState::current().pendingScore;
}

GameControll* GameControll::Current() {
    return GameState::current().board.get();
}

void GameControll::OnLevelEnd(engine::Object& owner,
                              std::function<void(const LevelEnd&)> listener) {
    GameState::current().levelEnd.listen(owner, std::move(listener));
}

void GameControll::ForgetLevelEnd() {
    GameState::current().levelEnd.reset();
    GameState::current().judged.reset();
}

void GameControll::EndLevel() {
    if (isGameOver()) return;
    // Set before the listeners are told, so a second call, from a listener or from another waiting
    // clock check, returns at once.
    isGameOver() = true;
    // A long frame can bring the last drop and the end together, before a newer check has
    // shown the drop: the end always reads 0.
    showTime(0);
    // Points still draining are added in, so the reported score does not depend on how far the
    // count has got.
    GameState::current().levelEnd.tell(
        {GameData::Score() + Score(), GameData::NumKeo1(), GameData::NumKeo2(), goalMetAt_});
}

namespace {

Keo* keoOf(GameObject* o) {
    return o ? o->GetComponent<Keo>() : nullptr;
}

void show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}

// The text of a mission display lives in a child of the display.
void setChildText(const Ref<GameObject>& o, const std::string& text) {
    // Writes only the first Text found below the children; a display without one is left as it is.
    if (!o) return;
    for (GameObject* child : o->children())
        if (auto* t = child->GetComponentInChildren<engine::Text>()) {
            t->text = text;
            return;
        }
}

void setImage(const Ref<GameObject>& o, const engine::SpriteRef& sprite) {
    if (auto* image = o ? o->GetComponent<engine::Image>() : nullptr) image->sprite = sprite;
}

void setSortingOrder(GameObject& o, int order) {
    if (auto* r = o.GetComponentInChildren<engine::SpriteRenderer>()) r->sortingOrder = order;
}

// The targets of a collection mission; empty when the level defines none.
const std::vector<GameData::Collection>& collectionTargets() {
    // Lives for the whole program, so a reference to it can be returned when there is no list.
    static const std::vector<GameData::Collection> none;
    return GameData::KeoCollection() ? *GameData::KeoCollection() : none;
}

std::string countText(int collected, const GameData::Collection& target) {
    return std::to_string(collected) + "/" + std::to_string(target.Count);
}

// Row and column offsets; diagonals count as touching.
constexpr int kNeighbours[8][2] = {{1, 0},  {-1, 0},  {0, 1}, {0, -1},
                                   {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};

}  // namespace

// ---------------------------------------------------------------- creation and build

GameControll& GameControll::AttachTo(engine::GameObject& host, const HandOver& refs) {
    auto& board = host.AddComponent<GameControll>();
    host.AddComponent<IdleHint>();
    board.Target = refs.Target;
    board.Keo1 = refs.Keo1;
    board.Keo2 = refs.Keo2;
    board.txtTimer = refs.txtTimer;
    board.txtScore = refs.txtScore;
    board.PanelGameOver = refs.PanelGameOver;
    board.PanelPause = refs.PanelPause;
    return board;
}

// Makes this board the current one and clears the flags and pending points left in the shared
// state, before Start fills the grid.
void GameControll::Awake() {
    GameState::current().board = ref<GameControll>();
    isPause() = false;
    isGameOver() = false;
    timeplay = GameData::TimePlay();
    timeShown_ = timeplay;
    if (GameObject* o = engine::Find("txtScore"))
        txtScore = engine::RefTo(o->GetComponent<engine::Text>());
    time_Score_plus = 0.05f;
    Score() = 0;
    scoreStep_ = 10;
    StartCoroutine(loadMission());
    click = true;
    StartCoroutine(watchPause());
}

void GameControll::Start() {
    listKeos.clear();
    Keos = KeoGrid(GameData::MaxRow(), Column);
    buildGrid(Spawn::Build);
    if (GameObject* centre = Keos.at(3, 3)) GameData::vecReset() = centre->position();
    StartCoroutine(setOldTime());
}

void GameControll::buildGrid(Spawn spawn) {
    for (int r = 0; r < Row; ++r)
        for (int c = 0; c < Column; ++c) Keos.set(r, c, makeKeo(r, c, spawn));
}

GameObject* GameControll::makeKeo(int r, int c, Spawn spawn) {
    engine::PrefabRef bean = GameData::getBean();
    if (!bean) return nullptr;  // logged by getBean; start-up validation rules it out
    GameObject& o = engine::Instantiate(*bean, {});
    o.localRotation = 0;
    Keo& k = o.AddComponent<Keo>();
    k.board_ = ref<engine::Behaviour>();
    k.Row = r;
    k.Column = c;
    auto* renderer = o.GetComponentInChildren<engine::SpriteRenderer>();
    // Groups are matched by this string, the sprite's name; NameCollection serves the collection
    // mission.
    k.type = renderer ? renderer->spriteName() : std::string();
    o.name = "dau " + std::to_string(r) + "_" + std::to_string(c);
    o.localScale = GameData::KeoScale;
    k.NameCollection = GameData::getKeoCollection(GameData::Name());
    o.tag = "keo";
    // The size is read after localScale is set, because the layout needs the scaled world size.
    // Without a collider it is 0 by 0 and only the spacing separates the tiles.
    auto* collider = o.GetComponent<engine::Collider2D>();
    engine::Rect b = collider ? collider->bounds() : engine::Rect{};
    // Tiles come in from beyond the board's sides as it first fills: they show only over it.
    if (renderer) renderer->clip = board_layout::columnsArea(Column, b.w);
    switch (spawn) {
        case Spawn::Build:
            o.setPosition(board_layout::buildSpawn(r, c, b.w, b.h));
            break;
        case Spawn::Refill:
            o.setPosition(board_layout::refillSpawn(r, c, b.w, b.h));
            break;
        case Spawn::Reshuffle:
            o.setPosition(board_layout::reshuffleSpawn(r, c, b.w, b.h));
            break;
    }
    return &o;
}

GameObject* GameControll::newKeo(GameObject*, int row, int column) {
    return makeKeo(row, column, Spawn::Refill);
}

// Fills the mission display one second after Awake: a score mission shows the target text, a
// collection mission one or two pictures with their counts.
Routine GameControll::loadMission() {
    co_await engine::WaitForSeconds(1);
    if (GameData::MissionType() == GameData::SCORE) {
        show(Target, true);
        show(Keo1, false);
        show(Keo2, false);
        if (auto* t = Target ? Target->GetComponentInChildren<engine::Text>() : nullptr)
            t->text = "Target: " + std::to_string(GameData::TargetScore());
        co_return;
    }
    show(Target, false);
    show(Keo1, true);
    const auto& targets = collectionTargets();
    show(Keo2, targets.size() >= 2);
    setImage(Keo1, GameData::Keo1());
    if (targets.size() >= 2) setImage(Keo2, GameData::Keo2());
    showMissionCounts();
}

// ---------------------------------------------------------------- every frame and taps

void GameControll::Update() {
    // Text and transfer come before the checks for the end and for a pause, so pending points go
    // on draining in both states. The text shows the total as it was before this frame's transfer.
    if (txtScore) txtScore->text = "Score " + std::to_string(GameData::Score());
    transferPoints();
    if (isGameOver()) {
        show(PanelGameOver, true);
        return;
    }
    if (isPause()) {
        show(PanelPause, true);
        return;
    }
    // Every running frame starts its own check, so many wait at the same time; the comparison with
    // oldTime inside lets just one of them take each second.
    StartCoroutine(UpDateTimePlay());
    // The press that resumed a paused game (the pause panel reads it first) must not pause it
    // again in the same frame.
    if (engine::Input::GetBackKeyDown() && !pausedAtFrameStart_) isPause() = !isPause();
    // A press on a button over the board (the help card, a panel) is the button's alone.
    if (engine::Input::GetMouseButtonDown() && click && !engine::Input::PressTakenByUi())
        handleTap();
}

// Leaving mid-level pauses it, so the clock does not run out while nobody looks.
void GameControll::OnApplicationPause() {
    if (!isGameOver()) isPause() = true;
}

Routine GameControll::watchPause() {
    for (;;) {
        // Storing the state after the frame's updates leaves the next Update a value that no press
        // in that frame has changed yet.
        co_await engine::WaitForEndOfFrame();
        pausedAtFrameStart_ = isPause();
    }
}

void GameControll::handleTap() {
    listKeos.clear();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vec3 point = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(point.xy());
    // makeKeo gives this tag to each tile; other colliders under the pointer are ignored.
    if (!hit || hit->gameObject().tag != "keo") return;
    GameObject& tapped = hit->gameObject();
    Keo* k = keoOf(&tapped);
    if (!k) return;
    // Must be set before WhenCheckSuccess, which reads the tapped tile from here for the
    // collection count, the combo and the reaction to a group that is too small.
    GameData::TargetCombo() = tapped.ref();
    engine::Debug::Log(fruit_kinds::rowName(k->NameCollection));
    checkKeo(&tapped, k->Row, k->Column, k->type);
    WhenCheckSuccess();
}

void GameControll::checkKeo(GameObject* keo, int x, int y, const std::string& type) {
    collectGroup(keo, x, y, type, &Keo::addtoList, listKeos);
}

// Uses a mark and a list of its own, so scanning the board for moves does not disturb the group
// collected by a tap.
void GameControll::CheckNull(GameObject* keo, int x, int y, const std::string& type) {
    collectGroup(keo, x, y, type, &Keo::isCheck, checkList);
}

// Depth first over the eight neighbours; `mark` keeps a tile from being visited twice.
void GameControll::collectGroup(GameObject* keo, int x, int y, const std::string& type,
                                bool Keo::*mark, std::vector<Ref<GameObject>>& group) {
    Keo* k = keoOf(keo);
    if (!k || k->type != type || k->*mark) return;
    group.push_back(keo->ref());
    // Set before the recursion; without it two neighbours would call each other endlessly.
    k->*mark = true;
    // Tiles of one type at [0, 0], [1, 1] and [2, 2] form a group of three through their diagonals
    // alone.
    for (auto& d : kNeighbours)
        if (Keos.inside(x + d[0], y + d[1]))
            collectGroup(Keos.at(x + d[0], y + d[1]), x + d[0], y + d[1], type, mark, group);
}

void GameControll::WhenCheckSuccess() {
    if (listKeos.size() < 3) {
        if (Keo* tapped = keoOf(GameData::TargetCombo().get())) tapped->scale = true;
        // The tiles stay on the board, so their marks are cleared; a tile left marked could not be
        // collected by the next tap.
        for (auto& o : listKeos)
            if (Keo* k = keoOf(o.get())) k->addtoList = false;
        return;
    }
    int n = static_cast<int>(listKeos.size());
    // Blocks taps until ReturnClick runs, after the same delay as the removal.
    click = false;
    // Counts and points are both brought up to date before noteMissionMet, which reads them to
    // decide whether this group met the goal.
    UpDateCollection();
    // Added to what is still pending from an earlier removal, so every point reaches the score.
    Score() += groupPoints(n, GameData::BaseScore());
    noteMissionMet();
    // Held until the next removal, so the backlog drains evenly instead of ever more slowly.
    scoreStep_ = countUpStep(Score());
    // Also sets time_Eat_Keo, which the two coroutines below use, so it has to come before them.
    if (n >= 6)
        removeGroup(0.3f, true);
    else
        removeGroup(0.15f, false);
    StartCoroutine(ReturnClick(time_Eat_Keo));
    StartCoroutine(UpdateKeo(time_Eat_Keo));
}

void GameControll::removeGroup(float time, bool combo) {
    time_Eat_Keo = time;
    for (auto& ref : listKeos) {
        GameObject* o = ref.get();
        Keo* k = keoOf(o);
        if (!k) continue;
        if (combo) {
            k->isCombo = true;
            setSortingOrder(*o, 2);
        } else {
            k->big = true;
        }
        // The cell is emptied now although the object lives on for `time` seconds; UpdateKeo
        // recognises the holes by these null cells.
        Keos.set(k->Row, k->Column, nullptr);
        engine::Destroy(*o, time);
    }
    if (!combo) return;
    // The tapped tile already belongs to the group; it also gets `big` and is drawn one step above
    // the rest.
    if (GameObject* tapped = GameData::TargetCombo().get()) {
        if (Keo* k = keoOf(tapped)) k->big = true;
        setSortingOrder(*tapped, 3);
    }
}

// ---------------------------------------------------------------- collapse, refill, reshuffle

Routine GameControll::ReturnClick(float time) {
    co_await engine::WaitForSeconds(time);
    click = true;
}

Routine GameControll::UpdateKeo(float time) {
    co_await engine::WaitForSeconds(time);
    // Rows go from the top down, so everything above a hole is already filled when it is reached.
    // With holes in rows 2 and 3 of 9, row 3 first takes rows 4 to 8 one step down and a new tile
    // enters row 8; row 2 then does the same. From the bottom up, the hole in row 3 would stop the
    // shift for row 2 and the upper tiles would not come down.
    for (int r = GameData::MaxRow() - 1; r >= 0; --r)
        for (int c = Column - 1; c >= 0; --c)
            if (!Keos.at(r, c)) updateKeo_Column(Keos, r, c);
    CheckAfterUpdateList();
}

// Closes one hole by moving the unbroken run of tiles above it down one row, then puts a new tile
// in the cell left free at the top of that run. Only the grid, the Keo's indices and the name
// change here, not the object's position.
void GameControll::updateKeo_Column(KeoGrid& grid, int x, int y) {
    int r = x;
    while (r < GameData::MaxRow() - 1 && grid.at(r + 1, y)) {
        GameObject* above = grid.at(r + 1, y);
        grid.set(r, y, above);
        if (Keo* k = keoOf(above)) {
            k->Row = r;
            k->Column = y;
        }
        above->name = "dau" + std::to_string(r) + "_" + std::to_string(y);
        ++r;
    }
    grid.set(r, y, newKeo(nullptr, r, y));
}

// Looks for a single group of three or more, which is enough to leave the player a move, and stops
// at the first. Both ways out clear the marks, so the next scan starts fresh.
void GameControll::CheckAfterUpdateList() {
    for (int r = Row - 1; r >= 0; --r)
        for (int c = Column - 1; c >= 0; --c) {
            // The list is emptied for each cell but the marks stay. The first tile reached in a
            // group collects all of it, and its other tiles then yield an empty list, so no tile
            // is collected twice in a scan.
            checkList.clear();
            if (GameObject* t = Keos.at(r, c)) CheckNull(t, r, c, keoOf(t)->type);
            if (checkList.size() >= 3) {
                removeCheckNull();
                return;
            }
            // The last cell of the scan: arriving here without a group means no move is left.
            if (r == 0 && c == 0) {
                removeCheckNull();
                StartCoroutine(resetList());
            }
        }
}

void GameControll::removeCheckNull() {
    for (int r = Row - 1; r >= 0; --r)
        for (int c = Column - 1; c >= 0; --c)
            if (Keo* k = keoOf(Keos.at(r, c))) k->isCheck = false;
}

// Replaces the whole board. The final scan can start this again, so reshuffles repeat until a
// board holds a group of three.
Routine GameControll::resetList() {
    for (int r = 0; r < Keos.rows(); ++r)
        for (int c = 0; c < Keos.columns(); ++c)
            if (GameObject* o = Keos.at(r, c)) {
                keoOf(o)->reset = true;
                // Slightly shorter than the wait of 0.3 s below, so the old tiles are due to go
                // before the new ones appear.
                engine::Destroy(*o, 0.28);
            }
    if (auto* sound = SoundController::Intance().get()) sound->Play(SoundController::CLEAR);
    co_await engine::WaitForSeconds(0.3);
    listKeos.clear();
    Keos = KeoGrid(GameData::MaxRow(), Column);
    buildGrid(Spawn::Reshuffle);
    // The new board is scanned like any other, so the player is never left without a move.
    CheckAfterUpdateList();
}

// ---------------------------------------------------------------- points, mission, clock

void GameControll::UpDateCollection() {
    const auto& targets = collectionTargets();
    Keo* tapped = keoOf(GameData::TargetCombo().get());
    if (GameData::MissionType() != GameData::COLLECTION || targets.empty() || !tapped) return;
    int n = static_cast<int>(listKeos.size());
    // The tapped tile's kind stands for the whole group. Counts are not capped: 9 of 10 plus a
    // group of 4 shows as 13/10.
    GameData::KEOCOLLECTION k = tapped->NameCollection;
    if (k == targets[0].KeoCollection) GameData::NumKeo1() += n;
    if (targets.size() >= 2 && k == targets[1].KeoCollection) GameData::NumKeo2() += n;
    showMissionCounts();
}

void GameControll::noteMissionMet() {
    // Keeps the first time the goal was met, as seconds left on the clock; a negative value means
    // not yet.
    if (goalMetAt_ >= 0) return;
    // Counts pending points too, so the moment does not wait for them to drain.
    bool met = GameData::Score() + Score() >= GameData::TargetScore();
    if (GameData::MissionType() == GameData::COLLECTION) {
        const auto& targets = collectionTargets();
        int counts[] = {GameData::NumKeo1(), GameData::NumKeo2()};
        // Replaces the score result: a collection mission needs every target it counts, so 12 of
        // 10 with 5 of 8 is not met. Without targets it is never met.
        met = !targets.empty();
        for (size_t i = 0; i < targets.size() && i < 2; ++i)
            met = met && counts[i] >= targets[i].Count;
    }
    if (met) goalMetAt_ = timeplay;
}

void GameControll::showMissionCounts() {
    const auto& targets = collectionTargets();
    if (targets.empty()) return;
    setChildText(Keo1, countText(GameData::NumKeo1(), targets[0]));
    if (targets.size() >= 2) setChildText(Keo2, countText(GameData::NumKeo2(), targets[1]));
}

// Moves at most scoreStep_ points each time a 0.05 s timer runs out. With 25 pending and a step of
// 10 it moves 10, 10 and 5; the sum of both scores stays the same throughout.
void GameControll::transferPoints() {
    if (Score() <= 0) return;
    if (time_Score_plus > 0) {
        time_Score_plus -= engine::Time::deltaTime();
        return;
    }
    time_Score_plus = 0.05f;
    int step = std::min(Score(), scoreStep_);
    Score() -= step;
    GameData::Score() += step;
}

// Moves everything still pending at once; a second call finds nothing and adds nothing.
void GameControll::settlePoints() {
    if (Score() <= 0) return;
    GameData::Score() += Score();
    Score() = 0;
}

Routine GameControll::setOldTime() {
    // Shorter than the 1.5 s wait of a clock check, so oldTime holds a real second before the
    // first check compares with it.
    co_await engine::WaitForSeconds(1.2);
    oldTime = engine::LocalTime::second();
}

void GameControll::showTime(int seconds) {
    timeShown_ = seconds;
    if (txtTimer) txtTimer->text = std::to_string(seconds);
}

// One clock check: it shows the time, waits, then either ends the level or takes a second if the
// local clock has moved on.
Routine GameControll::UpDateTimePlay() {
    showTime(timeplay);
    co_await engine::WaitForSeconds(1.5);
    if (timeplay <= 0) {
        EndLevel();
        co_return;
    }
    // A check still waiting when a pause begins takes no second: the paused clock and its
    // frozen timer agree, and a pause begun late in a second cannot cost two.
    if (isPause()) co_return;
    newTime = engine::LocalTime::second();
    // Only a change matters, not its size: 59 to 0 takes one second, and so does a jump over
    // several.
    if (newTime == oldTime) co_return;
    // Stored at once, so the other checks resuming within the same second find it equal and leave
    // the time alone.
    oldTime = newTime;
    // Shown at once: the next check would show it only in the next frame, and never while the
    // board is paused.
    showTime(--timeplay);
}

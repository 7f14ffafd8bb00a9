/*
 * Keeps the player's gold, level results, tries, gift day and name as integers in the current
 * engine's store. Per-level values join a prefix and the level number, so level 7's high score is
 * under HIGH7. The setters write and then call Save(), unless there is nothing better to record in
 * SetBest. The store is looked up on each call, so the calls follow a change of the current
 * engine.
 */
#include "state/PlayerPrefsControll.h"

#include "platform/core/Engine.h"
#include "state/GameData.h"

namespace {
engine::Store& store() {
    return engine::Engine::current().store();
}
}  // namespace

void PlayerPrefsControll::TheFirst() {
    // The key's presence marks that the starting gold was given, not its value. It is set without
    // a Save() of its own; the one in SaveGold follows both writes.
    if (!store().HasKey("THE_FIRST")) {
        store().SetInt("THE_FIRST", 1);
        GameData::Gold() = 5;
        SaveGold(GameData::Gold());
    } else {
        GameData::Gold() = GetGold();
    }
}

void PlayerPrefsControll::SaveGold(int gold) {
    store().SetInt(GOLD, gold);
    store().Save();
}

int PlayerPrefsControll::GetGold() {
    return store().GetInt(GOLD);
}

void PlayerPrefsControll::SaveLevel(int level) {
    store().SetInt(LEVEL + std::to_string(level), level);
    store().Save();
}

bool PlayerPrefsControll::LevelSuccess(int level) {
    // Only the key's presence counts. Level 0 passes without a record.
    if (store().HasKey(LEVEL + std::to_string(level))) return true;
    return level == 0;
}

void PlayerPrefsControll::SaveHigh(int level, int score) {
    std::string key = HIGH + std::to_string(level);
    // The HasKey test lets a first score be recorded even when it is 0.
    if (!store().HasKey(key) || store().GetInt(key) < score) store().SetInt(key, score);
    store().Save();
}

int PlayerPrefsControll::GetHigh(int level) {
    return store().GetInt(HIGH + std::to_string(level));
}

void PlayerPrefsControll::SetBest(int best) {
    // An equal or lower score returns before any write or Save().
    if (store().HasKey(BEST) && store().GetInt(BEST) >= best) return;
    store().SetInt(BEST, best);
    store().Save();
}

int PlayerPrefsControll::GetBest() {
    return store().HasKey(BEST) ? store().GetInt(BEST) : 0;
}

namespace {
constexpr const char* kTries = "TRIES";
constexpr const char* kGiftDay = "GIFT_DAY";
}  // namespace

void PlayerPrefsControll::SaveGiftDay(int day) {
    store().SetInt(kGiftDay, day);
    store().Save();
}

int PlayerPrefsControll::GetGiftDay() {
    // -1 keeps "no gift yet" apart from a recorded day 0.
    return store().HasKey(kGiftDay) ? store().GetInt(kGiftDay) : -1;
}

void PlayerPrefsControll::SaveTries(int level, int tries) {
    store().SetInt(kTries + std::to_string(level), tries);
    store().Save();
}

int PlayerPrefsControll::GetTries(int level) {
    return store().GetInt(kTries + std::to_string(level));
}

void PlayerPrefsControll::SaveName(int name) {
    store().SetInt("NAME", name);
    store().Save();
}

int PlayerPrefsControll::GetName() {
    return store().GetInt("NAME");
}

engine::Store::Batch PlayerPrefsControll::oneCommit() {
    // The caller must keep the result in a named variable: a discarded one is destroyed at once,
    // before the saves it should group.
    return engine::Store::Batch(store());
}

void PlayerPrefsControll::SaveStars(int level, int stars) {
    std::string key = STAR + std::to_string(level);
    // A missing record reads as 0, so a result of 0 stars writes no key.
    if (store().GetInt(key) < stars) store().SetInt(key, stars);
    store().Save();
}

int PlayerPrefsControll::GetStars(int level) {
    return store().GetInt(STAR + std::to_string(level));
}

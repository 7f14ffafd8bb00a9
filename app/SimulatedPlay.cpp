#include "app/SimulatedPlay.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/PlayerModels.h"
#include "board/GameControll.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "state/GameData.h"

namespace simulator {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr long long kMorning = 1797984000 + 10 * 3600;  // 2026-12-23 10:00, as the tests play
constexpr int kSpareSeconds = 30;  // past the level's time: the start and the clock's last beat

const nlohmann::json* findLevelCards(const nlohmann::json& node) {
    if (node.is_object()) {
        if (node.value("type", "") == "LevelCards") return &node;
        for (auto& [key, child] : node.items())
            if (auto* found = findLevelCards(child)) return found;
    } else if (node.is_array()) {
        for (auto& child : node)
            if (auto* found = findLevelCards(child)) return found;
    }
    return nullptr;
}

double progress() {
    if (GameData::MissionType == GameData::SCORE)
        return GameData::Score + GameControll::pendingPoints();
    const auto& targets = *GameData::KeoCollection;
    int counts[] = {GameData::NumKeo1, GameData::NumKeo2};
    double least = 1e9;
    for (size_t i = 0; i < targets.size() && i < 2; ++i)
        least = std::min(least, static_cast<double>(counts[i]) / targets[i].Count);
    return least;
}

}  // namespace

std::vector<LevelDef> levelRows(const std::string& contentDir) {
    std::string path = contentDir + "/scenes/Map.json";
    std::ifstream in(path);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* cards = scene.is_discarded() ? nullptr : findLevelCards(scene);
    if (!cards || !cards->contains("levels") || !(*cards)["levels"].is_array())
        throw engine::ContentError(path + ": no LevelCards with levels");
    std::vector<LevelDef> rows;
    for (const nlohmann::json& row : (*cards)["levels"]) {
        try {
            rows.push_back(readLevelDef(engine::Fields::parse(row.dump(), path)));
        } catch (const engine::ContentError& e) {
            throw engine::ContentError(std::string(e.what()) + " (levels row " +
                                       std::to_string(rows.size() + 1) + ")");
        }
    }
    return rows;
}

balance::Run playOnce(const std::string& contentDir, const LevelDef& row, int model, int seed) {
    engine::Engine e(contentDir);
    e.log().setEcho(false);
    e.random().seed(static_cast<uint32_t>(seed));
    e.clock().simulate(kMorning);
    e.setStore(engine::Store::inMemory());
    applyLevelDef(row);
    const int timePlay = GameData::TimePlay;
    e.LoadSceneNow("MainGame");
    autoplay::play(player_models::all().at(static_cast<size_t>(model)),
                   static_cast<uint64_t>(seed));
    engine::Ref<GameControll> board;
    int frames = static_cast<int>((timePlay + kSpareSeconds) / kFrame);
    for (int i = 0; i < frames && !(board && GameControll::isGameOver); ++i) {
        e.step(kFrame);
        if (!board) board = engine::RefTo(e.FindObjectOfType<GameControll>());
    }
    balance::Run r;
    r.level = GameData::Level;
    r.model = model;
    r.seed = seed;
    // Counts and score only grow: a mission met once is met at the end.
    r.secondsLeftAtGoal = board ? board->secondsLeftAtGoal() : -1;
    r.won = r.secondsLeftAtGoal >= 0;
    r.score = GameData::Score + GameControll::pendingPoints();
    r.progress = progress();
    r.secondsToGoal = r.secondsLeftAtGoal < 0 ? -1 : timePlay - r.secondsLeftAtGoal;
    return r;
}

}  // namespace simulator

#include "app/SimulatedPlay.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/Autoplay.h"
#include "app/LevelScenario.h"
#include "app/PlayerModels.h"
#include "board/GameControll.h"
#include "platform/content/ContentError.h"
#include "platform/content/Fields.h"
#include "state/GameData.h"
#include "state/GameState.h"
#include "state/PlayerPrefsControll.h"

namespace simulator {

namespace {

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

double progress(const LevelEnd& end) {
    if (GameData::MissionType() == GameData::SCORE) return end.score;
    const auto& targets = *GameData::KeoCollection();
    int counts[] = {end.numKeo1, end.numKeo2};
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

balance::Run playOnce(const std::string& contentDir, const LevelDef& row,
                      const player_models::Model& model, int seed, int failures) {
    scenario::Setup setup;
    setup.level = row;
    setup.seed = static_cast<uint32_t>(seed);
    setup.contentDir = contentDir;
    LevelScenario level(setup);
    PlayerPrefsControll::SaveTries(row.Level, failures);
    level.open();
    const int timePlay = GameData::TimePlay();  // with the softening's seconds
    autoplay::play(model, static_cast<uint64_t>(seed));
    std::optional<LevelEnd> end;
    engine::GameObject& player = level.engine().CreateObject("SimulatedPlayer");
    level.engine().DontDestroyOnLoad(player);
    GameControll::OnLevelEnd(player, [&end](const LevelEnd& told) { end = told; });
    int frames = static_cast<int>((timePlay + kSpareSeconds) / scenario::kFrame);
    for (int i = 0; i < frames && !end; ++i) level.step();
    if (!end)
        throw engine::ContentError("level " + std::to_string(GameData::Level()) +
                                   ": the board never ended the level");
    balance::Run r;
    r.level = GameData::Level();
    r.failures = failures;
    r.seed = seed;
    // Counts and score only grow: a mission met once is met at the end.
    r.secondsLeftAtGoal = end->secondsLeftAtGoal;
    r.won = r.secondsLeftAtGoal >= 0;
    r.score = end->score;
    r.progress = progress(*end);
    r.secondsToGoal = r.secondsLeftAtGoal < 0 ? -1 : timePlay - r.secondsLeftAtGoal;
    return r;
}

}  // namespace simulator

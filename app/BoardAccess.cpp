#include "app/BoardAccess.h"

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "board/GameControll.h"
#include "board/Keo.h"
#include "level/BoardSandbox.h"
#include "level/MainGame.h"
#include "platform/core/Engine.h"

namespace board_access {

namespace {
GameControll* board() {
    engine::Engine* e = engine::Engine::currentOrNull();
    return e ? e->FindObjectOfType<GameControll>() : nullptr;
}
}  // namespace

std::optional<engine::Vec3> cellPosition(int row, int column) {
    GameControll* b = board();
    engine::GameObject* tile = b ? b->keoAt(row, column) : nullptr;
    if (!tile) return std::nullopt;
    return tile->position();
}

std::string dumpJson() {
    GameControll* b = board();
    if (!b) return "null";
    nlohmann::json grid = nlohmann::json::array();
    for (int r = 0; r < b->rows(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < b->columns(); ++c) {
            engine::GameObject* tile = b->keoAt(r, c);
            Keo* k = tile ? tile->GetComponent<Keo>() : nullptr;
            row.push_back(k ? nlohmann::json(k->type) : nlohmann::json(nullptr));
        }
        grid.push_back(row);
    }
    nlohmann::json out = {{"isGameOver", GameControll::isGameOver()},
                          {"isPause", GameControll::isPause()},
                          {"click", b->acceptsTaps()},
                          {"timeplay", b->secondsLeft()},
                          {"Score", GameControll::pendingPoints()},
                          {"grid", grid}};
    return out.dump();
}

void autoplay(double seconds) {
    autoplay::set(seconds);
}

void autoplay(const std::string& name, unsigned seed) {
    if (auto model = player_models::find(name)) autoplay::play(*model, seed);
}

bool levelOver() {
    return board() && GameControll::isGameOver();
}

bool boardToPlay() {
    engine::Engine* e = engine::Engine::currentOrNull();
    return e && (e->FindObjectOfType<GameControll>() || e->FindObjectOfType<MainGame>() ||
                 e->FindObjectOfType<BoardSandbox>());
}

}  // namespace board_access

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/HumanModel.h"
#include "app/LevelScenario.h"
#include "app/PlayerModels.h"
#include "app/Register.h"
#include "app/SimulatedPlay.h"
#include "board/GameControll.h"
#include "board/Keo.h"

namespace {

const LevelDef kOutOfReach = {1, GameData::SCORE, 1000000, {}, 60, {0, 0}};

std::vector<int> scores(double skill, int seeds) {
    registerAllComponents();
    std::vector<int> out;
    for (int seed = 1; seed <= seeds; ++seed)
        out.push_back(
            simulator::playOnce(FC_CONTENT_DIR, kOutOfReach, player_models::human(skill), seed)
                .score);
    std::sort(out.begin(), out.end());
    return out;
}

bool atRest(const GameControll& board, int row, int column) {
    const engine::GameObject* tile = board.keoAt(row, column);
    const Keo* k = tile ? tile->GetComponent<Keo>() : nullptr;
    if (!k) return false;
    const engine::Vec3 at = tile->position(), rest = k->restPosition();
    return std::fabs(at.x - rest.x) < 1e-3f && std::fabs(at.y - rest.y) < 1e-3f;
}

}  // namespace

// A population, not point masses: the better player scores more as a rule, yet the lucky
// runs of one skill reach past the unlucky runs of the next.
TEST(HumanModel, NeighbouringSkillsOverlapAndTheBetterPlayerScoresMore) {
    const auto lower = scores(0.4, 8), higher = scores(0.5, 8);
    EXPECT_LT(lower[lower.size() / 2], higher[higher.size() / 2]) << "medians in skill order";
    EXPECT_GT(lower.back(), higher.front()) << "the two overlap";
    const auto weakest = scores(0.05, 6), strongest = scores(0.95, 6);
    EXPECT_LT(weakest.back(), strongest.back());
}

TEST(HumanModel, PlaysTheSameForTheSameSeedAndOtherwiseForAnother) {
    registerAllComponents();
    const auto model = player_models::human(0.3);
    const auto a = simulator::playOnce(FC_CONTENT_DIR, kOutOfReach, model, 5);
    const auto b = simulator::playOnce(FC_CONTENT_DIR, kOutOfReach, model, 5);
    const auto c = simulator::playOnce(FC_CONTENT_DIR, kOutOfReach, model, 6);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.progress, b.progress);
    EXPECT_NE(a.score, c.score);
}

// While the tiles of a removal fall, every pick is a tile at rest, for any skill and draw.
TEST(HumanModel, PicksOnlyTilesAtRest) {
    scenario::Setup setup;
    setup.level = kOutOfReach;
    LevelScenario level(setup);
    level.open();
    GameControll* board = level.untilBoard(20);
    ASSERT_NE(board, nullptr);
    player_models::Dice first(1);
    std::optional<player_models::Cell> cell;
    for (int frame = 0; frame < 600 && !(board->acceptsTaps() && cell && cell->size >= 3);
         ++frame) {
        level.step();
        cell = human_model::choose(0.9, *board, first);
    }
    ASSERT_TRUE(cell && cell->size >= 3) << "the board settles with a group to take";
    ASSERT_TRUE(level.tapCell(cell->row, cell->column));
    int moving = 0, picks = 0;
    for (int frame = 0; frame < 40; ++frame) {
        level.step();
        for (int r = 0; r < board->rows(); ++r)
            for (int c = 0; c < board->columns(); ++c) moving += !atRest(*board, r, c);
        for (double skill : {0.1, 0.5, 0.9}) {
            player_models::Dice dice(static_cast<uint64_t>(frame) + 1);
            if (auto pick = human_model::choose(skill, *board, dice)) {
                ++picks;
                EXPECT_TRUE(atRest(*board, pick->row, pick->column)) << frame << " " << skill;
            }
        }
    }
    EXPECT_GT(moving, 0) << "tiles were falling";
    EXPECT_GT(picks, 0);
}

#include "app/PlayerModels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/HumanModel.h"
#include "board/BoardGroups.h"
#include "board/GameControll.h"

namespace player_models {

const std::vector<Model>& all() {
    static const std::vector<Model> models = {
        {"casual", 2.0, 0.6, 0.10, Pick::WeightedBySize},
        {"engaged", 1.2, 0.3, 0, Pick::BestOfThree},
        {"expert", 0.6, 0, 0, Pick::Best},
    };
    return models;
}

std::optional<Model> find(const std::string& name) {
    for (const Model& m : all())
        if (m.name == name) return m;
    const std::string prefix = "human:";
    if (name.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string number = name.substr(prefix.size());
    char* end = nullptr;
    double skill = std::strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0' || !(skill >= 0 && skill <= 1)) return std::nullopt;
    return human(skill);
}

Model human(double skill) {
    char name[32];
    std::snprintf(name, sizeof name, "human:%.2f", skill);
    Model m;
    m.name = name;
    m.skill = skill;
    return m;
}

std::string names() {
    std::string out;
    for (const Model& m : all()) out += (out.empty() ? "" : ", ") + m.name;
    return out;
}

uint64_t Dice::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Dice::below(int n) {
    return n < 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

double Dice::unit() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

Cell cellOf(const board_groups::Group& g) {
    return {g.row, g.column, g.size};
}

const board_groups::Group& weightedBySize(const std::vector<const board_groups::Group*>& legal,
                                          Dice& dice) {
    int total = 0;
    for (auto* g : legal) total += g->size;
    int roll = dice.below(total);
    for (auto* g : legal) {
        if (roll < g->size) return *g;
        roll -= g->size;
    }
    return *legal.back();
}

const board_groups::Group& bestOfThree(const std::vector<const board_groups::Group*>& legal,
                                       const board_groups::Needed& needed, Dice& dice) {
    const board_groups::Group* best = nullptr;
    for (int i = 0; i < 3; ++i) {
        const board_groups::Group* g =
            legal[static_cast<size_t>(dice.below(static_cast<int>(legal.size())))];
        if (!best || board_groups::better(*g, *best, needed)) best = g;
    }
    return *best;
}

// A tile that is in no group, as a player who misjudges a cluster taps it.
std::optional<Cell> missTap(const std::vector<board_groups::Group>& groups, Dice& dice) {
    std::vector<const board_groups::Group*> loose;
    for (const auto& g : groups)
        if (g.size < 3) loose.push_back(&g);
    if (loose.empty()) return std::nullopt;
    return cellOf(*loose[static_cast<size_t>(dice.below(static_cast<int>(loose.size())))]);
}

}  // namespace

std::optional<Cell> choose(const Model& model, const GameControll& board, Dice& dice) {
    if (model.skill >= 0) return human_model::choose(model.skill, board, dice);
    const auto groups = board_groups::find(board, board_groups::Seen::AtRest);
    if (groups.empty()) return std::nullopt;
    if (model.miss > 0 && dice.unit() < model.miss)
        if (auto miss = missTap(groups, dice)) return miss;
    const auto needed = board_groups::stillNeeded();
    std::vector<const board_groups::Group*> legal;
    for (const auto& g : groups)
        if (g.size >= 3) legal.push_back(&g);
    if (legal.empty() || model.pick == Pick::Best)
        return cellOf(board_groups::best(groups, needed));
    if (model.pick == Pick::BestOfThree) return cellOf(bestOfThree(legal, needed, dice));
    return cellOf(weightedBySize(legal, dice));
}

double nextGap(const Model& model, const GameControll& board, Dice& dice) {
    if (model.skill >= 0) return human_model::thinkTime(model.skill, board, dice);
    return std::max(0.05, model.interval + (dice.unit() * 2 - 1) * model.spread);
}

}  // namespace player_models

#include "app/HumanModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BoardGroups.h"
#include "board/GameControll.h"

namespace human_model {

namespace {

using board_groups::Group;

double lerp(double a, double b, double s) {
    return a + (b - a) * s;
}

// A standard normal draw (Box-Muller) from the player's own dice.
double normal(player_models::Dice& dice) {
    const double u = std::max(1e-12, dice.unit()), v = dice.unit();
    return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
}

std::vector<const Group*> legalGroups(const std::vector<Group>& groups) {
    std::vector<const Group*> legal;
    for (const Group& g : groups)
        if (g.size >= 3) legal.push_back(&g);
    return legal;
}

int tilesAtRest(const std::vector<Group>& groups) {
    int n = 0;
    for (const Group& g : groups) n += g.size;
    return n;
}

// The groups a player notices, bigger ones first (salience): a draw without replacement with
// chances growing with the square of a group's size.
std::vector<const Group*> notice(std::vector<const Group*> legal, int count,
                                 player_models::Dice& dice) {
    std::vector<const Group*> seen;
    while (!legal.empty() && static_cast<int>(seen.size()) < count) {
        double total = 0;
        for (auto* g : legal) total += g->size * g->size;
        double roll = dice.unit() * total;
        size_t i = 0;
        for (; i + 1 < legal.size() && roll >= legal[i]->size * legal[i]->size; ++i)
            roll -= legal[i]->size * legal[i]->size;
        seen.push_back(legal[i]);
        legal.erase(legal.begin() + static_cast<long>(i));
    }
    return seen;
}

double value(const Group& g, const board_groups::Needed& needed, double focus) {
    bool wanted = std::find(needed.begin(), needed.end(), g.kind) != needed.end();
    return g.size * (wanted ? 1 + focus : 1.0);
}

const Group& softmax(const std::vector<const Group*>& seen, const board_groups::Needed& needed,
                     const Traits& t, player_models::Dice& dice) {
    std::vector<double> weights;
    double top = 0, total = 0;
    for (auto* g : seen) top = std::max(top, value(*g, needed, t.focus));
    for (auto* g : seen) {
        weights.push_back(std::exp((value(*g, needed, t.focus) - top) / t.temperature));
        total += weights.back();
    }
    double roll = dice.unit() * total;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (roll < weights[i]) return *seen[i];
        roll -= weights[i];
    }
    return *seen.back();
}

}  // namespace

Traits traits(double s) {
    Traits t;
    // Touch pointing on a phone: 0.95 s a target for older adults to 0.71 s for young ones
    // (Sultana & Moffatt 2019).
    t.motor = lerp(0.95, 0.71, s);
    // Looking at the board and checking the pick before the finger moves: one fixation and a
    // verification of about 0.2 s each end of the range (Card, Moran & Newell's perceptual
    // cycle, 0.1 s, twice).
    t.verify = 0.2;
    // Inefficient visual search: up to 25-30 ms an item (Wolfe et al. 2010); practised players
    // look at fewer items before a group stands out.
    t.searchItem = 0.028;
    t.searchItems = lerp(16, 4, s);
    // Choice: about 0.15 s a bit (Hick-Hyman), flatter with practice.
    t.hickBit = 0.15 * lerp(1.0, 0.5, s);
    // Human reaction times are right-skewed (Wolfe et al. 2010): lognormal, wider when slower.
    t.spread = lerp(0.45, 0.25, s);
    t.noticed = static_cast<int>(std::lround(lerp(2, 6, s)));
    t.temperature = lerp(3.0, 0.4, s);
    t.focus = lerp(0.5, 4.0, s);
    // 9-32 % errors on small phone targets (Sultana & Moffatt 2019); a board tile is a large
    // target, so a share of that, falling with skill.
    t.errorTaps = lerp(0.10, 0.02, s);
    t.waitsForRest = s < 0.4;
    return t;
}

std::optional<player_models::Cell> choose(double skill, const GameControll& board,
                                          player_models::Dice& dice) {
    const auto groups = board_groups::find(board, board_groups::Seen::AtRest);
    if (groups.empty()) return std::nullopt;
    const Traits t = traits(skill);
    if (t.waitsForRest && tilesAtRest(groups) < board.rows() * board.columns()) return std::nullopt;
    auto legal = legalGroups(groups);
    std::vector<const Group*> loose;
    for (const Group& g : groups)
        if (g.size < 3) loose.push_back(&g);
    if (!loose.empty() && (legal.empty() || dice.unit() < t.errorTaps)) {
        const Group& g = *loose[static_cast<size_t>(dice.below(static_cast<int>(loose.size())))];
        return player_models::Cell{g.row, g.column, g.size};
    }
    if (legal.empty()) return std::nullopt;
    const Group& g = softmax(notice(legal, t.noticed, dice), board_groups::stillNeeded(), t, dice);
    return player_models::Cell{g.row, g.column, g.size};
}

double thinkTime(double skill, const GameControll& board, player_models::Dice& dice) {
    const Traits t = traits(skill);
    const auto groups = board_groups::find(board, board_groups::Seen::AtRest);
    const double legal = static_cast<double>(legalGroups(groups).size());
    const double choices = std::min<double>(t.noticed, std::max(1.0, legal));
    // Fewer groups on screen make them harder to find: the search grows as they thin out.
    const double scarcity = legal > 0 ? std::clamp(8.0 / legal, 1.0, 3.0) : 3.0;
    const double median = t.motor + t.verify + t.searchItem * t.searchItems * scarcity +
                          t.hickBit * std::log2(choices + 1);
    return std::max(0.2, median * std::exp(t.spread * normal(dice)));
}

}  // namespace human_model

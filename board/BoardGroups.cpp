/*
 * Finds groups of touching tiles without changing the board. Both find and tilesOf first copy the
 * visible tiles into a row-major list, then flood from a cell across the eight neighbours of equal
 * type, the same rule GameControll uses for a tap. Visited cells are kept in a local list, so the
 * marks on the tiles stay untouched. stillNeeded, better and best then rank the groups for the
 * current mission.
 */
#include "board/BoardGroups.h"

#include <algorithm>
#include <cmath>

#include "board/GameControll.h"
#include "board/Keo.h"
#include "platform/core/GameObject.h"

namespace board_groups {

namespace {

// Gives null for an empty cell, for an object without a Keo and, with AtRest, for a tile 0.001 or
// more from its rest position in x or y.
const Keo* visibleAt(const GameControll& b, int r, int c, Seen seen) {
    engine::GameObject* o = b.keoAt(r, c);
    const Keo* k = o ? o->GetComponent<Keo>() : nullptr;
    if (!k || seen == Seen::All) return k;
    engine::Vec3 at = o->position(), rest = k->restPosition();
    return std::abs(at.x - rest.x) < 1e-3f && std::abs(at.y - rest.y) < 1e-3f ? k : nullptr;
}

using Tiles = std::vector<const Keo*>;

// The index of cell [r, c] in a row-major list of `columns` a row.
size_t cell(int r, int c, int columns) {
    // With 7 columns, cell [2, 3] has index 2 * 7 + 3 = 17.
    return static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
}

Tiles visibleTiles(const GameControll& b, Seen seen) {
    // The index of the first cell past the last row equals the number of cells: 9 rows of 7 give
    // 63.
    Tiles tiles(cell(b.rows(), 0, b.columns()));
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < b.columns(); ++c)
            tiles[cell(r, c, b.columns())] = visibleAt(b, r, c, seen);
    return tiles;
}

// Visits every cell of the group around [r, c] (a tile of `tiles`, not yet `done`), marking
// each done.
template <class Visit>
void flood(const Tiles& tiles, int rows, int columns, int r, int c, std::vector<char>& done,
           Visit visit) {
    const Keo* k = tiles[cell(r, c, columns)];
    std::vector<std::pair<int, int>> stack{{r, c}};
    // Cells are marked when pushed, not when popped; otherwise two neighbours could push the same
    // cell and it would be visited and counted twice.
    done[cell(r, c, columns)] = 1;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        visit(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= rows || ny >= columns) continue;
                size_t at = cell(nx, ny, columns);
                // The cell itself (dx and dy both 0) is already done, so it needs no test of its
                // own.
                if (!tiles[at] || done[at] || tiles[at]->type != k->type) continue;
                done[at] = 1;
                stack.push_back({nx, ny});
            }
    }
}

}  // namespace

std::vector<Group> find(const GameControll& b, Seen seen) {
    const int rows = b.rows(), columns = b.columns();
    const Tiles tiles = visibleTiles(b, seen);
    std::vector<char> done(tiles.size(), 0);
    std::vector<Group> groups;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Keo* k = tiles[cell(r, c, columns)];
            if (!k || done[cell(r, c, columns)]) continue;
            // The size starts at 0 because flood also visits the starting cell. That cell, the
            // lowest and then leftmost of the group, stands for the whole group.
            Group g{r, c, 0, k->NameCollection};
            flood(tiles, rows, columns, r, c, done, [&g](int, int) { ++g.size; });
            groups.push_back(g);
        }
    return groups;
}

// Floods again from the group's cell on the board as it is now, so the result can differ from
// g.size if tiles have moved since. It is empty when no resting tile is at that cell.
std::vector<engine::Ref<engine::GameObject>> tilesOf(const GameControll& b, const Group& g) {
    const Tiles tiles = visibleTiles(b, Seen::AtRest);
    std::vector<engine::Ref<engine::GameObject>> out;
    if (!tiles[cell(g.row, g.column, b.columns())]) return out;
    std::vector<char> done(tiles.size(), 0);
    flood(tiles, b.rows(), b.columns(), g.row, g.column, done,
          [&](int r, int c) { out.push_back(engine::RefTo(b.keoAt(r, c))); });
    return out;
}

Needed stillNeeded() {
    Needed kinds;
    if (GameData::MissionType() != GameData::COLLECTION || !GameData::KeoCollection()) return kinds;
    const auto& targets = *GameData::KeoCollection();
    // The counters pair with the first two targets by index; a target drops out once its counter
    // reaches Count.
    int counts[] = {GameData::NumKeo1(), GameData::NumKeo2()};
    for (size_t i = 0; i < targets.size() && i < 2; ++i)
        if (counts[i] < targets[i].Count) kinds.push_back(targets[i].KeoCollection);
    return kinds;
}

// Only groups of 3 or more can win by kind, since smaller ones cannot be removed. A needed group
// of 3 beats an unneeded one of 8, but a needed pair is ranked by size alone.
bool better(const Group& a, const Group& b, const Needed& needed) {
    auto wanted = [&](const Group& g) {
        return g.size >= 3 && std::find(needed.begin(), needed.end(), g.kind) != needed.end();
    };
    if (wanted(a) != wanted(b)) return wanted(a);
    return a.size > b.size;
}

// The result refers into `groups`, so the list must outlive it.
const Group& best(const std::vector<Group>& groups, const Needed& needed) {
    const Group* top = &groups.front();
    for (const Group& g : groups)
        if (better(g, *top, needed)) top = &g;
    return *top;
}

}  // namespace board_groups

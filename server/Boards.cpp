#include <nlohmann/json.hpp>

#include "server/Api.h"

// GET /v1/boards/best and /v1/boards/levels/N: the top entries and the caller's own rank. The
// order is total (score, then who got there first, then the player id), so ranks never tie.
namespace server {

namespace {

using nlohmann::json;
constexpr int kDefaultTop = 50, kMaxTop = 100;

// A level board's statements take the level as $1; the best board's start at the next value.
struct Board {
    const char* top;    // limit
    const char* mine;   // player
    const char* ahead;  // score, at, player
};

const Board kLevel = {
    "SELECT p.name, b.score FROM level_best b JOIN players p ON p.id = b.player WHERE b.level = $1 "
    "ORDER BY b.score DESC, b.at, b.player LIMIT $2",
    "SELECT b.score, b.at, p.name FROM level_best b JOIN players p ON p.id = b.player "
    "WHERE b.level = $1 AND b.player = $2",
    "SELECT COUNT(*) FROM level_best WHERE level = $1 AND (score > $2 OR (score = $2 AND (at < $3 "
    "OR (at = $3 AND player < $4))))"};

// The best-level board: "score" is the level.
const Board kBest = {
    "SELECT p.name, b.level FROM player_best b JOIN players p ON p.id = b.player "
    "ORDER BY b.level DESC, b.at, b.player LIMIT $1",
    "SELECT b.level, b.at, p.name FROM player_best b JOIN players p ON p.id = b.player "
    "WHERE b.player = $1",
    "SELECT COUNT(*) FROM player_best WHERE level > $1 OR (level = $1 AND (at < $2 "
    "OR (at = $2 AND player < $3)))"};

std::vector<Param> withLevel(int level, std::vector<Param> rest) {
    if (level) rest.insert(rest.begin(), Param(level));
    return rest;
}

int topOf(const Request& r) {
    auto it = r.query.find("limit");
    if (it == r.query.end()) return kDefaultTop;
    const std::string& t = it->second;
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int n = std::stoi(t);
    return n >= 1 && n <= kMaxTop ? n : -1;
}

json you(Connection& c, const Board& b, int level, const std::string& player) {
    if (player.empty()) return nullptr;
    auto mine = c.query(b.mine, withLevel(level, {player}));
    if (mine.empty()) return nullptr;
    const long long score = std::stoll(mine[0][0]), at = std::stoll(mine[0][1]);
    auto ahead = c.query(b.ahead, withLevel(level, {score, at, player}));
    return {{"rank", std::stoll(ahead.at(0).at(0)) + 1}, {"name", mine[0][2]}, {"score", score}};
}

}  // namespace

Response Api::board(const Request& r, int level) {
    const int top = topOf(r);
    if (top < 0)
        return errorResponse(400, "limit: a whole number from 1 to " + std::to_string(kMaxTop));
    std::optional<Response> error;
    const std::string who = player(r, error);
    if (error) return *error;
    const Board& b = level ? kLevel : kBest;
    json body = db_.read([&](Connection& c) {
        json entries = json::array();
        long long rank = 0;
        for (const auto& row : c.query(b.top, withLevel(level, {top})))
            entries.push_back({{"rank", ++rank}, {"name", row[0]}, {"score", std::stoll(row[1])}});
        return json{{"entries", entries}, {"you", you(c, b, level, who)}};
    });
    Response out;
    out.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    out.headers["Cache-Control"] = "no-cache";
    return out;
}

}  // namespace server

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/replay/Replay.h"
#include "server/Api.h"
#include "server/Tokens.h"
#include "server/Verifier.h"

// POST /v1/runs: a replay, played again before anything of it is stored.
namespace server {

namespace {

using nlohmann::json;

Response accepted(int status, int level, long long score, int stars, bool again) {
    Response r;
    r.status = status;
    json body = {{"accepted", true}, {"level", level}, {"score", score}, {"stars", stars}};
    if (again) body["duplicate"] = true;
    r.body = body.dump();
    return r;
}

// The run's id: the hash of its replay as this server writes it, so two spellings of one run
// (a varint's padding, the header's spacing) are one run.
bool runId(const std::string& bytes, std::string& id, std::string& why) {
    engine::replay::Replay r;
    if (!engine::replay::parse(bytes, r, why)) return why = "bad replay: " + why, false;
    id = tokens::sha256Hex(engine::replay::encode(r));
    return true;
}

// The stored run of `id`: 200 again for its player (a resend is harmless), 409 for another.
std::optional<Response> known(Connection& c, const std::string& id, const std::string& player) {
    auto rows = c.query("SELECT player, level, score, stars FROM runs WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    if (rows[0][0] != player) return errorResponse(409, "this run was sent by another player");
    return accepted(200, std::stoi(rows[0][1]), std::stoll(rows[0][2]), std::stoi(rows[0][3]),
                    true);
}

void store(Connection& c, const std::string& id, const std::string& player,
           const replay_check::Verdict& v, const std::string& replay) {
    const long long at = nowMs();
    const auto& res = v.result;
    c.query(
        "INSERT INTO runs (id, player, level, score, stars, at) VALUES ($1, $2, $3, $4, $5, $6)",
        {id, player, v.level, res.score, res.stars, at});
    c.query(
        "INSERT INTO level_best (player, level, score, stars, at, run, replay) VALUES ($1, $2, $3, "
        "$4, $5, $6, $7) "
        "ON CONFLICT (player, level) DO UPDATE SET score = excluded.score, stars = excluded.stars, "
        "at = excluded.at, run = excluded.run, replay = excluded.replay WHERE excluded.score > "
        "level_best.score",
        {player, v.level, res.score, res.stars, at, id, replay});
    c.query(
        "INSERT INTO player_best (player, level, at) VALUES ($1, $2, $3) ON CONFLICT (player) DO "
        "UPDATE SET "
        "level = excluded.level, at = excluded.at WHERE excluded.level > player_best.level",
        {player, v.level, at});
}

}  // namespace

Response Api::submitRun(const Request& r) {
    std::optional<Response> error;
    const std::string who = player(r, error);
    if (who.empty())
        return error ? *error : errorResponse(401, "sign in first: no Authorization: Bearer token");
    if (r.body.size() > engine::replay::kMaxBytes)
        return errorResponse(413, "a replay is at most 65536 bytes");
    std::string id, why;
    if (!runId(r.body, id, why)) return errorResponse(400, why);
    auto before = db_.transaction([&](Connection& c) -> std::optional<Response> {
        if (overRate(c, "runs:" + who, limits_.runsPerMinute, 60)) {
            Response slow = errorResponse(429, "too many runs from this player; wait a minute");
            slow.headers["Retry-After"] = "60";
            return slow;
        }
        return known(c, id, who);
    });
    if (before) return *before;
    const replay_check::Verdict v = verifier_.verify(r.body);
    if (!v.accepted) return errorResponse(v.status, v.error);
    // Sent twice at once: the second insert finds the first and answers as a resend.
    return db_.transaction([&](Connection& c) {
        if (auto again = known(c, id, who)) return *again;
        store(c, id, who, v, tokens::hex(r.body));
        return accepted(201, v.level, v.result.score, v.result.stars, false);
    });
}

}  // namespace server

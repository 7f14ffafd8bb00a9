#include "server/Api.h"

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/replay/Replay.h"
#include "server/Names.h"
#include "server/Site.h"
#include "server/Tokens.h"
#include "server/Verifier.h"

namespace server {

namespace {

using nlohmann::json;

Response jsonResponse(int status, const json& body) {
    Response r;
    r.status = status;
    r.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

// Whole UTF-8 sequences and no control characters: what any address we answer is made of.
bool cleanText(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (!n || i + n > s.size() || c < 0x20 || c == 0x7f) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

bool parsePositive(const std::string& text, int max, int& out) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return out >= 1 && out <= max;
}

Response databaseError(const DbError& e) {
    std::cerr << "fruitcascade-server: " << e.what() << '\n';
    if (e.kind == DbError::Kind::Full)
        return errorResponse(503, "the server's storage is full; send this again later");
    return errorResponse(503, "the leaderboard's database is unavailable; send this again later");
}

}  // namespace

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Response errorResponse(int status, const std::string& why) {
    return jsonResponse(status, {{"error", why}});
}

Response Api::handle(const Request& r) {
    try {
        if (overInstanceRate(r.address)) {
            Response tooMany =
                errorResponse(429, "too many requests from this address; wait a minute");
            tooMany.headers["Retry-After"] = "60";
            return tooMany;
        }
        return route(r);
    } catch (const DbError& e) {
        return databaseError(e);
    } catch (const std::exception& e) {
        std::cerr << "fruitcascade-server: " << r.method << ' ' << r.path << ": " << e.what()
                  << '\n';
        return errorResponse(500, "the server failed on this request");
    }
}

Response Api::route(const Request& r) {
    const std::string& p = r.path;
    if (!cleanText(p))
        return errorResponse(400, "a malformed address (not UTF-8, or a control character)");
    if (p.rfind("/v1/", 0) != 0)
        return site_ ? site_->serve(r) : errorResponse(404, "no such address: " + p);
    auto only = [&](const char* method, auto handler) {
        return r.method == method ? handler()
                                  : errorResponse(405, std::string("use ") + method + " for " + p);
    };
    if (p == "/v1/players") return only("POST", [&] { return signUp(r); });
    if (p == "/v1/players/me") return only("PATCH", [&] { return rename(r); });
    if (p == "/v1/runs") return only("POST", [&] { return submitRun(r); });
    if (p == "/v1/boards/best") return only("GET", [&] { return board(r, 0); });
    if (p == "/v1/health") return only("GET", [&] { return jsonResponse(200, {{"ok", true}}); });
    const std::string levels = "/v1/boards/levels/";
    if (p.rfind(levels, 0) == 0) {
        int level = 0;
        if (!parsePositive(p.substr(levels.size()), 100000, level))
            return errorResponse(404, "no such level board: " + p);
        return only("GET", [&] { return board(r, level); });
    }
    return errorResponse(404, "no such address: " + p);
}

Response Api::signUp(const Request& r) {
    std::string name, why;
    if (!names::fromBody(r.body, true, name, why)) return errorResponse(400, why);
    const std::string id = tokens::randomHex(16), secret = tokens::randomHex(32);
    const bool limited = db_.transaction([&](Connection& c) {
        if (overRate(c, "signup:" + r.address, limits_.signupsPerHour, 3600)) return true;
        c.query("INSERT INTO players (id, name, token_hash, created) VALUES ($1, $2, $3, $4)",
                {id, name, tokens::sha256Hex(secret), nowMs()});
        return false;
    });
    if (limited) return errorResponse(429, "too many new players from this address; wait an hour");
    return jsonResponse(201, {{"id", id}, {"token", id + "." + secret}, {"name", name}});
}

Response Api::rename(const Request& r) {
    std::optional<Response> error;
    const std::string id = player(r, error);
    if (id.empty())
        return error ? *error : errorResponse(401, "sign in first: no Authorization: Bearer token");
    std::string name, why;
    if (!names::fromBody(r.body, false, name, why)) return errorResponse(400, why);
    db_.transaction([&](Connection& c) {
        return c.query("UPDATE players SET name = $1 WHERE id = $2", {name, id});
    });
    return jsonResponse(200, {{"id", id}, {"name", name}});
}

std::string Api::player(const Request& r, std::optional<Response>& error) {
    const std::string auth = r.header("authorization");
    if (auth.empty()) return {};
    tokens::Parsed t;
    if (auth.rfind("Bearer ", 0) != 0 || !tokens::parse(auth.substr(7), t)) {
        error =
            errorResponse(401, "the Authorization header must be \"Bearer\" and a player's token");
        return {};
    }
    auto rows = db_.read([&](Connection& c) {
        return c.query("SELECT token_hash FROM players WHERE id = $1", {t.id});
    });
    // The same comparison whether or not the player exists.
    const std::string stored = rows.empty() ? std::string(64, '0') : rows[0][0];
    if (!tokens::sameHash(stored, tokens::sha256Hex(t.secret)) || rows.empty()) {
        error = errorResponse(401, "this token signs in no player");
        return {};
    }
    return t.id;
}

bool Api::overRate(Connection& c, const std::string& key, int limit, int windowSeconds) {
    const long long win = nowMs() / 1000 / windowSeconds;
    auto rows = c.query(
        "INSERT INTO rate (key, win, count) VALUES ($1, $2, 1) ON CONFLICT (key) DO UPDATE SET "
        "count = CASE WHEN rate.win = excluded.win THEN rate.count + 1 ELSE 1 END, win = "
        "excluded.win "
        "RETURNING count",
        {key, win});
    return std::stoll(rows.at(0).at(0)) > limit;
}

bool Api::overInstanceRate(const std::string& address) {
    const long long minute = nowMs() / 60000;
    std::lock_guard<std::mutex> lock(rateMutex_);
    if (perAddress_.size() > 100000) perAddress_.clear();  // a flood of addresses: start over
    Window& w = perAddress_[address];
    if (w.minute != minute) w = {minute, 0};
    return ++w.count > limits_.requestsPerMinute;
}

}  // namespace server

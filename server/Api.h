#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/Database.h"
#include "server/Http.h"

namespace server {

class Verifier;
class Site;

struct Limits {
    int signupsPerHour = 30;       // per address, across instances (in the database)
    int runsPerMinute = 30;        // per player, across instances
    int requestsPerMinute = 1200;  // per address, per instance (in memory: see README)
};

// The leaderboard's HTTP API, version 1 (README: "The leaderboard server"). Thread-safe: the
// HTTP library's pool calls handle() from many threads at once.
class Api {
  public:
    Api(Database& db, Verifier& verifier, const Site* site, Limits limits)
        : db_(db), verifier_(verifier), site_(site), limits_(limits) {}
    Response handle(const Request& request);

  private:
    Response route(const Request& r);
    Response signUp(const Request& r);
    Response rename(const Request& r);
    Response submitRun(const Request& r);
    Response board(const Request& r, int level);  // level 0: the best-level board
    // The signed-in player's id, or empty (with `error` set when a token was given and is bad).
    std::string player(const Request& r, std::optional<Response>& error);
    bool overRate(Connection& c, const std::string& key, int limit, int windowSeconds);
    bool overInstanceRate(const std::string& address);

    Database& db_;
    Verifier& verifier_;
    const Site* site_;
    Limits limits_;
    std::mutex rateMutex_;
    struct Window {
        long long minute = 0;
        int count = 0;
    };
    std::unordered_map<std::string, Window> perAddress_;
};

}  // namespace server

#include "server/Schema.h"

#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

namespace {

// Never edit a migration that has shipped: add the next one. Types that both databases read
// alike: TEXT, BIGINT, INTEGER.
const std::vector<std::vector<std::string>>& migrations() {
    static const std::vector<std::vector<std::string>> m = {
        {
            "CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT "
            "NULL,"
            " created BIGINT NOT NULL)",
            // Every accepted run once: its id is the hash of its replay.
            "CREATE TABLE runs (id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id),"
            " level INTEGER NOT NULL, score BIGINT NOT NULL, stars INTEGER NOT NULL, at BIGINT NOT "
            "NULL)",
            // Each player's best run of a level, with its replay to watch.
            "CREATE TABLE level_best (player TEXT NOT NULL REFERENCES players(id), level INTEGER "
            "NOT NULL,"
            " score BIGINT NOT NULL, stars INTEGER NOT NULL, at BIGINT NOT NULL, run TEXT NOT NULL,"
            " replay TEXT NOT NULL, PRIMARY KEY (player, level))",
            "CREATE INDEX level_best_rank ON level_best (level, score DESC, at, player)",
            // The highest level each player completed and when they first did.
            "CREATE TABLE player_best (player TEXT PRIMARY KEY REFERENCES players(id),"
            " level INTEGER NOT NULL, at BIGINT NOT NULL)",
            "CREATE INDEX player_best_rank ON player_best (level DESC, at, player)",
            // Counters of the rate limits that must hold across instances.
            "CREATE TABLE rate (key TEXT PRIMARY KEY, win BIGINT NOT NULL, count INTEGER NOT NULL)",
        },
    };
    return m;
}

}  // namespace

void migrate(Database& db) {
    // A database a newer server has migrated is left alone: this one would misread it.
    db.transaction([](Connection& c) {
        c.query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        auto rows = c.query("SELECT COUNT(*) FROM schema_version WHERE version > $1",
                            {static_cast<long long>(migrations().size())});
        if (rows.at(0).at(0) != "0")
            throw DbError(DbError::Kind::Other,
                          "the database's schema is newer than this server's (version " +
                              std::to_string(migrations().size()) + "): run a newer server");
        return 0;
    });
    for (size_t v = 1; v <= migrations().size(); ++v) {
        db.transaction([v](Connection& c) {
            c.lockSchema();
            auto rows = c.query("SELECT COUNT(*) FROM schema_version WHERE version = $1",
                                {static_cast<long long>(v)});
            if (rows.at(0).at(0) != "0") return 0;
            for (const auto& sql : migrations()[v - 1]) c.query(sql);
            c.query("INSERT INTO schema_version (version) VALUES ($1)",
                    {static_cast<long long>(v)});
            return 0;
        });
    }
}

}  // namespace server

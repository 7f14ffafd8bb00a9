#include <sqlite3.h>

#include "server/Database.h"

namespace server {

namespace {

DbError errorOf(sqlite3* db, int code, const std::string& what) {
    // Without a handle there is no connection message to read, so the text comes from the code
    // alone.
    const std::string text = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return {DbError::Kind::Full, "the server's storage is full (" + text + ")"};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {DbError::Kind::Busy, text};
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return {DbError::Kind::Unavailable, text};
        default:
            return {DbError::Kind::Other, text};
    }
}

// $1, $2... as SQLite's ?1, ?2...: one statement text for both databases.
std::string numbered(const std::string& sql) {
    // Replaces every '$', even inside a quoted literal, so such characters belong in parameters.
    std::string out = sql;
    for (char& ch : out)
        if (ch == '$') ch = '?';
    return out;
}

class Sqlite : public Connection {
  public:
    explicit Sqlite(const std::string& path) {
        // NOMUTEX leaves out SQLite's own locking of the connection: one thread may use it at a
        // time.
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            DbError e = errorOf(db_, rc, "cannot open " + path);
            // A failed open can still leave a handle to close, but only after errorOf has read its
            // message.
            sqlite3_close(db_);
            throw e;
        }
        // Waits up to 10 seconds for another connection's lock before reporting busy.
        sqlite3_busy_timeout(db_, 10000);
        // WAL: readers never wait for the writer. FULL: an accepted run survives a power cut.
        query("PRAGMA journal_mode=WAL", {});
        query("PRAGMA synchronous=FULL", {});
        query("PRAGMA foreign_keys=ON", {});
    }
    ~Sqlite() override { sqlite3_close_v2(db_); }

    Rows query(const std::string& sql, const std::vector<Param>& params) override {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, numbered(sql).c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK) fail(rc, "prepare");
        for (size_t i = 0; i < params.size(); ++i) {
            const Param& p = params[i];
            // SQLite numbers parameters from 1, so params[0] is $1.
            const int at = static_cast<int>(i + 1);
            rc = p.isInt ? sqlite3_bind_int64(st, at, p.i)
                         : sqlite3_bind_text(st, at, p.s.data(), static_cast<int>(p.s.size()),
                                             SQLITE_TRANSIENT);
            // fail throws; the trailing Rows{} just gives the expression its type.
            if (rc != SQLITE_OK) return sqlite3_finalize(st), fail(rc, "bind"), Rows{};
        }
        Rows rows;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                // A NULL column becomes an empty string, so callers can't tell the two apart.
                row.emplace_back(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
        // Finalized before the check, so a failed step doesn't leak the statement.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail(rc, "step");
        return rows;
    }
    void begin() override { query("BEGIN IMMEDIATE", {}); }
    void lockSchema() override {}  // BEGIN IMMEDIATE already holds the only write lock
    bool healthy() const override { return healthy_; }

  private:
    [[noreturn]] void fail(int rc, const std::string& what) {
        // A disk error or a corrupt file marks the connection unhealthy for good; nothing here
        // sets it back.
        if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CORRUPT) healthy_ = false;
        throw errorOf(db_, rc, "sqlite " + what);
    }
    sqlite3* db_ = nullptr;
    bool healthy_ = true;
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path) {
    return std::make_unique<Sqlite>(path);
}

}  // namespace server

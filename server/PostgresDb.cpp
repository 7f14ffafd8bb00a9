/*
 * Implements Connection on libpq, one PGconn for each object. The constructor connects or throws,
 * so a built object starts with a working connection. Statements, including those that begin a
 * transaction or lock the schema, go through query(), which copies the result into strings and
 * turns a failed status into a DbError by its SQLSTATE.
 */
#include <libpq-fe.h>

#include "server/Database.h"

namespace server {

namespace {

class Postgres : public Connection {
  public:
    explicit Postgres(const std::string& address) : pg_(PQconnectdb(address.c_str())) {
        if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
            std::string why = pg_ ? PQerrorMessage(pg_) : "out of memory";
            // The destructor doesn't run when a constructor throws, so the connection is freed
            // here, after its message was copied into `why`.
            PQfinish(pg_);
            pg_ = nullptr;
            throw DbError(DbError::Kind::Unavailable, "cannot reach PostgreSQL: " + trimmed(why));
        }
        // "already exists, skipping" and the like are not news.
        PQsetNoticeProcessor(
            pg_, [](void*, const char*) {}, nullptr);
    }
    ~Postgres() override { PQfinish(pg_); }

    // Every value goes as text; the column says what it is.
    Rows query(const std::string& sql, const std::vector<Param>& params) override {
        // `values` points into these strings, so `text` must be complete before the pointers are
        // taken and outlive the call.
        std::vector<std::string> text;
        text.reserve(params.size());
        for (const Param& p : params) text.push_back(p.isInt ? std::to_string(p.i) : p.s);
        std::vector<const char*> values;
        for (const auto& t : text) values.push_back(t.c_str());
        PGresult* res = PQexecParams(pg_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The code points into `res` and has to be copied before PQclear; it is null when the
            // failure carries no SQLSTATE.
            const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            std::string code = state ? state : "";
            std::string why = trimmed(PQerrorMessage(pg_));
            PQclear(res);
            throw failure(code, why);
        }
        Rows rows;
        for (int r = 0; r < PQntuples(res); ++r) {
            Row row;
            // PQgetvalue gives an empty string for NULL, so callers can't tell the two apart.
            for (int c = 0; c < PQnfields(res); ++c) row.emplace_back(PQgetvalue(res, r, c));
            rows.push_back(std::move(row));
        }
        PQclear(res);
        return rows;
    }
    void begin() override { query("BEGIN", {}); }
    // The lock ends with its transaction: without begin() first it would be released as soon as
    // this statement finished. Instances exclude each other only while they use the same number.
    void lockSchema() override { query("SELECT pg_advisory_xact_lock(7263001)", {}); }
    bool healthy() const override { return PQstatus(pg_) == CONNECTION_OK; }

  private:
    static std::string trimmed(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }
    // Class 53 is out of resources (53100: disk full), 08 and 57 a lost or shut-down server,
    // 40 a serialisation conflict worth retrying.
    DbError failure(const std::string& code, const std::string& why) const {
        const std::string text = "PostgreSQL: " + why;
        // Tested before the general 53 below, which would report a full disk as Busy.
        if (code == "53100")
            return {DbError::Kind::Full, "the server's storage is full (" + text + ")"};
        if (PQstatus(pg_) != CONNECTION_OK || code.rfind("08", 0) == 0 || code.rfind("57", 0) == 0)
            return {DbError::Kind::Unavailable, text};
        // For example 40001 and 53300 give Busy, while 23505 (a duplicate key) falls through to
        // Other.
        if (code.rfind("40", 0) == 0 || code.rfind("53", 0) == 0)
            return {DbError::Kind::Busy, text};
        return {DbError::Kind::Other, text};
    }
    PGconn* pg_;
};

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& address) {
    return std::make_unique<Postgres>(address);
}

}  // namespace server

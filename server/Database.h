#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// The leaderboard's storage: SQLite (one file) or PostgreSQL, the same schema and statements.
// Statements are written with $1, $2... placeholders and every value goes in as a parameter.
namespace server {

// A failure the client can do nothing about but try later (503), named for the log and reply.
struct DbError : std::runtime_error {
    enum class Kind { Unavailable, Full, Busy, Other };
    DbError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
    Kind kind;
};

struct Param {
    bool isInt = false;
    long long i = 0;
    std::string s;
    Param(long long v) : isInt(true), i(v) {}  // NOLINT: parameters read as values
    Param(int v) : isInt(true), i(v) {}        // NOLINT
    Param(std::string v) : s(std::move(v)) {}  // NOLINT
    Param(const char* v) : s(v) {}             // NOLINT
};
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// One connection; not shared between threads at once.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual Rows query(const std::string& sql, const std::vector<Param>& params = {}) = 0;
    // A write transaction: SQLite takes its write lock at the start, so two never deadlock.
    virtual void begin() = 0;
    // Inside a transaction: no other instance migrates the schema until it ends.
    virtual void lockSchema() = 0;
    // False once the connection failed: the pool drops it and opens another.
    virtual bool healthy() const = 0;
};

// Opens connections on demand and keeps idle ones for the next request.
class Database {
  public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    explicit Database(Opener open) : open_(std::move(open)) {}
    // Runs `work` in one transaction on a connection of the pool; rolls back when it throws.
    template <class F>
    auto transaction(F&& work) {
        Lease lease(*this);
        lease->begin();
        try {
            auto result = work(*lease);
            lease->query("COMMIT");
            return result;
        } catch (...) {
            rollback(*lease);
            throw;
        }
    }
    // Runs `work` outside a transaction (reads).
    template <class F>
    auto read(F&& work) {
        Lease lease(*this);
        return work(*lease);
    }

  private:
    class Lease {
      public:
        explicit Lease(Database& db) : db_(db), c_(db.acquire()) {}
        ~Lease() { db_.release(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() { return c_.get(); }
        Connection& operator*() { return *c_; }

      private:
        Database& db_;
        std::unique_ptr<Connection> c_;
    };
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> c);
    static void rollback(Connection& c);

    Opener open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

// `where` is a file path or a postgresql:// address. Applies the schema's migrations.
std::unique_ptr<Database> openDatabase(const std::string& where);

std::unique_ptr<Connection> openSqlite(const std::string& path);
std::unique_ptr<Connection> openPostgres(const std::string& address);

}  // namespace server

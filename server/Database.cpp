#include "server/Database.h"

#include "server/Schema.h"

namespace server {

std::unique_ptr<Connection> Database::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    return open_();
}

// A failed connection is not kept: after a database restart the next request opens a new one.
void Database::release(std::unique_ptr<Connection> c) {
    if (!c || !c->healthy()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(c));
}

void Database::rollback(Connection& c) {
    try {
        if (c.healthy()) c.query("ROLLBACK");
    } catch (const DbError&) {
        // The transaction is gone with the failure that brought us here.
    }
}

std::unique_ptr<Database> openDatabase(const std::string& where) {
    const bool postgres =
        where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
    auto db = std::make_unique<Database>([where, postgres]() -> std::unique_ptr<Connection> {
        return postgres ? openPostgres(where) : openSqlite(where);
    });
    migrate(*db);
    return db;
}

}  // namespace server

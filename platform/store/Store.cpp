#include "platform/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

namespace store_file {

using Entries = std::map<std::string, int>;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;

// Why a file cannot be used; `damaged` when the file itself is to blame (moving it aside helps).
struct Problem {
    bool damaged = false;
    std::string reason;
    explicit operator bool() const { return !reason.empty(); }
};

// What an open file gave: its readable rows, the keys of the rows that are not numbers, and
// whether a newer version of the game wrote it (then it is read and never written).
struct Opened {
    DbPtr db;
    Entries rows;
    std::vector<std::string> skipped;
    bool newer = false;
};

}  // namespace store_file

namespace {

using store_file::DbPtr;
using store_file::Opened;
using store_file::Problem;

namespace fs = std::filesystem;
using Entries = store_file::Entries;

// Marks the file as ours ("FCas") and fixes the layout of its one table.
constexpr int kApplicationId = 0x46436173;
constexpr int kFormatVersion = 1;
constexpr const char* kColumns = "key TEXT 1 1;value INTEGER 1 0;";
constexpr const char* kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr int kBusyTimeoutMs = 2000;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

enum class Shape { Fresh, Ours, Newer };

Problem sqlProblem(sqlite3* db, int rc) {
    const int code = rc & 0xff;
    const bool passing = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM;
    return {!passing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

StmtPtr prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return StmtPtr(raw);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, sqlite3_column_bytes(stmt, column)) : std::string();
}

// Runs a query and hands each row to `read`, which may stop it with a problem.
template <class Read>
Problem forEachRow(sqlite3* db, const char* sql, Read read) {
    int rc = SQLITE_OK;
    StmtPtr stmt = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return sqlProblem(db, rc);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (Problem p = read(stmt.get())) return p;
    }
    return rc == SQLITE_DONE ? Problem{} : sqlProblem(db, rc);
}

Problem checkColumns(sqlite3* db) {
    std::string columns;
    const char* sql = "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')";
    if (auto p = forEachRow(db, sql, [&](sqlite3_stmt* s) {
            for (int i = 0; i < 4; ++i) columns += columnText(s, i) + (i < 3 ? ' ' : ';');
            return Problem{};
        })) {
        return p;
    }
    if (columns.empty()) return {true, "it has no prefs table"};
    if (columns != kColumns) return {true, "its prefs table has other columns"};
    return {};
}

// Nothing but our table: a trigger, view, index or constraint of someone else's could refuse
// or change every save.
Problem checkSchema(sqlite3* db) {
    return forEachRow(db, "SELECT type, name, sql FROM sqlite_schema", [](sqlite3_stmt* s) {
        if (columnText(s, 2) == kTableSql) return Problem{};
        return Problem{true, "it holds more than our table: " + columnText(s, 0) + " \"" +
                                 columnText(s, 1) + "\""};
    });
}

// The full check: the quick one misses keys stored out of order, and with them a save that
// adds a second row which the next start never reads.
Problem checkIntegrity(sqlite3* db) {
    std::string verdict;
    if (auto p = forEachRow(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) {
            if (verdict.empty()) verdict = columnText(s, 0);
            return Problem{};
        })) {
        return p;
    }
    if (verdict != "ok") return {true, "integrity check failed: " + verdict};
    return {};
}

int readPragma(sqlite3* db, const char* sql, Problem& problem) {
    int value = 0;
    problem = forEachRow(db, sql, [&value](sqlite3_stmt* s) {
        value = sqlite3_column_int(s, 0);
        return Problem{};
    });
    return value;
}

// Our own file, an empty one that we may set up, or one a newer version of the game wrote.
Problem checkShape(sqlite3* db, Shape& shape) {
    Problem p;
    const int appId = readPragma(db, "PRAGMA application_id", p);
    const int version = p ? 0 : readPragma(db, "PRAGMA user_version", p);
    const int tables = p ? 0 : readPragma(db, "SELECT count(*) FROM sqlite_schema", p);
    if (p) return p;
    if (appId == 0 && version == 0 && tables == 0) return shape = Shape::Fresh, Problem{};
    if (appId != kApplicationId) {
        char id[16];
        std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(appId));
        return {true, std::string("an SQLite file that is not ours, application id 0x") + id};
    }
    if (version > kFormatVersion) return shape = Shape::Newer, Problem{};
    if (version != kFormatVersion)
        return {true, "unknown format version " + std::to_string(version)};
    shape = Shape::Ours;
    if (auto p = checkColumns(db)) return p;
    if (auto p = checkSchema(db)) return p;
    return checkIntegrity(db);
}

// Every row as a key and a 32-bit value. A row that is not one is left alone in the file and
// named in `skipped`; a key met twice means the table's order is broken.
Problem loadRows(sqlite3* db, Entries& rows, std::vector<std::string>& skipped) {
    return forEachRow(db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
        // The types first: reading a value as another type may convert it.
        const bool typed =
            sqlite3_column_type(s, 0) == SQLITE_TEXT && sqlite3_column_type(s, 1) == SQLITE_INTEGER;
        std::string key = columnText(s, 0);
        const sqlite3_int64 value = sqlite3_column_int64(s, 1);
        if (!typed || value < INT32_MIN || value > INT32_MAX) {
            skipped.push_back(std::move(key));
            return Problem{};
        }
        if (!rows.emplace(key, static_cast<int>(value)).second)
            return Problem{true, "the key \"" + key + "\" is stored twice"};
        return Problem{};
    });
}

// Makes a new file's name as durable as its content.
void syncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Problem create(sqlite3* db, const std::string& path) {
    const std::string sql = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; " +
                            kTableSql + "; COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A file that looked empty yet cannot take our table is damaged, not merely unwritable.
        const int code = rc & 0xff;
        Problem problem{code == SQLITE_CORRUPT || code == SQLITE_NOTADB, sqlite3_errmsg(db)};
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return problem;
    }
    syncFolder(path);
    return {};
}

Problem openFile(const std::string& path, Opened& opened) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    opened.db.reset(raw);  // a handle comes back even when opening fails
    if (rc != SQLITE_OK) return sqlProblem(raw, rc);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    Shape shape = Shape::Fresh;
    const Problem problem = checkShape(raw, shape);
    // SQLite takes a file read-only when its header (read by now) names a later file format;
    // when the file itself may be written, that header is damage: every save would fail.
    if (sqlite3_db_readonly(raw, "main") == 1 && ::access(path.c_str(), W_OK) == 0)
        return {true, "its header makes it read-only"};
    if (shape == Shape::Fresh) return problem ? problem : create(raw, path);
    if (shape == Shape::Newer) {
        opened.newer = true;
        sqlite3_exec(raw, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        loadRows(raw, opened.rows, opened.skipped);  // what this version understands of it
        return {};
    }
    // Even a damaged file of ours gives what can still be read, to carry over.
    const Problem rows = loadRows(raw, opened.rows, opened.skipped);
    return problem ? problem : rows;
}

// Errors of the file's content, not of the disk or of the moment: moving the file aside helps.
bool contentFault(int rc) {
    const int code = rc & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_CONSTRAINT ||
           code == SQLITE_MISMATCH || code == SQLITE_ERROR;
}

// What the next start will read must be what was just saved.
Problem readBack(sqlite3* db, const Entries& saved) {
    Entries back;
    std::vector<std::string> skipped;
    if (Problem p = loadRows(db, back, skipped)) return p;
    for (const auto& entry : saved) {
        auto row = back.find(entry.first);
        if (row == back.end() || row->second != entry.second)
            return {true, "the value saved under key \"" + entry.first + "\" does not read back"};
    }
    return {};
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the file (and any journal beside it) to the first free ".damaged" name.
std::string moveFileAside(const std::string& path, std::error_code& ec) {
    std::string aside = path + ".damaged";
    for (int n = 2; fileExists(aside); ++n) aside = path + ".damaged-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (fileExists(path + suffix)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

}  // namespace

struct Store::Connection {
    DbPtr db;

    // True once our file was deleted or renamed while open: writes would go nowhere.
    bool moved() const {
        int moved = 0;
        return sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) ==
                   SQLITE_OK &&
               moved != 0;
    }
};

Store::Batch::Batch(Store& store) : store_(store) {
    ++store_.batches_;
}

Store::Batch::~Batch() {
    if (--store_.batches_ == 0) store_.Save();
}

Store::Store(const std::string& path, LogFn log, ClockFn clock)
    : path_(path), log_(std::move(log)), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!connect()) {
        if (!path_.empty()) failed();
    } else if (!pending_.empty()) {
        write();  // what was carried over from a damaged file is saved at once
    }
}

std::unique_ptr<Store> Store::inMemory() {
    return std::make_unique<Store>("", nullptr);
}

Store::~Store() = default;

bool Store::HasKey(const std::string& key) const {
    return pending_.count(key) != 0 || saved_.count(key) != 0;
}

int Store::GetInt(const std::string& key) const {
    auto it = pending_.find(key);
    if (it != pending_.end()) return it->second;
    it = saved_.find(key);
    return it != saved_.end() ? it->second : 0;
}

void Store::SetInt(const std::string& key, int value) {
    auto saved = saved_.find(key);
    if (saved != saved_.end() && saved->second == value) {
        pending_.erase(key);  // back to what the file holds: nothing to write
    } else {
        pending_[key] = value;
    }
}

void Store::Save() {
    if (batches_ > 0 || pending_.empty()) return;
    if (failures_ > 0 && clock_() < retryAt_) return;
    write();
}

void Store::Flush() {
    if (!pending_.empty()) write();
}

bool Store::write() {
    if (readOnly_) return false;  // a newer version's file: nothing of this run is written
    if (!path_.empty() && !commitOrReplace()) {
        failed();
        if (savedHook_) savedHook_(false);
        return false;
    }
    for (auto& entry : pending_) saved_[entry.first] = entry.second;
    pending_.clear();
    recovered();
    if (savedHook_) savedHook_(true);
    return true;
}

void Store::failed() {
    retryPause_ =
        failures_++ == 0 ? kFirstRetrySeconds : std::min(retryPause_ * 2, kMaxRetrySeconds);
    retryAt_ = clock_() + retryPause_;
}

void Store::recovered() {
    if (failures_ > 0)
        log("saved " + path_ + " again after " + std::to_string(failures_) + " failed saves");
    failures_ = 0;
}

std::string Store::takeNotice() {
    return std::exchange(notice_, std::string());
}

std::vector<std::pair<std::string, int>> Store::entries() const {
    Entries all = pending_;
    all.insert(saved_.begin(), saved_.end());  // keeps the pending value of a key
    return {all.begin(), all.end()};
}

const std::string& Store::path() const {
    return path_;
}

// Opens the file (moving a damaged one aside) and takes it as the saved state; whatever we held
// that the file lacks becomes pending again, and so does what a damaged file still gave.
bool Store::connect() {
    if (path_.empty()) return false;
    db_.reset();
    Opened opened;
    Entries carried;
    if (Problem problem = openOrReplace(opened, carried)) {
        if (failures_ == 0)
            log("cannot open " + path_ + " (" + problem.reason +
                "); progress is kept in memory until a save succeeds");
        return false;
    }
    if (opened.newer) keepReadOnly();
    if (!opened.skipped.empty())
        log("skipped " + std::to_string(opened.skipped.size()) + " rows of " + path_ +
            " that are not 32-bit integers (the first under key \"" + opened.skipped[0] +
            "\"); they stay in the file");
    for (auto& entry : saved_) {
        auto row = opened.rows.find(entry.first);
        if (row == opened.rows.end() || row->second != entry.second) pending_.insert(entry);
    }
    pending_.insert(carried.begin(), carried.end());
    saved_ = std::move(opened.rows);
    db_ = std::make_unique<Connection>(Connection{std::move(opened.db)});
    return true;
}

// Opens the file; a damaged one is moved aside, a fresh one takes its place, and `carried`
// gets what could still be read of the old one.
Problem Store::openOrReplace(Opened& opened, Entries& carried) {
    std::error_code ec;
    const fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) return {false, "cannot create its folder: " + ec.message()};
    Problem problem = openFile(path_, opened);
    if (!problem || !problem.damaged || !fileExists(path_)) return problem;
    opened.db.reset();
    if (!moveAside(problem, opened.rows.size())) return problem;
    carried = std::move(opened.rows);
    opened = Opened{};
    return openFile(path_, opened);
}

bool Store::moveAside(Problem& problem, size_t kept) {
    std::error_code ec;
    const std::string aside = moveFileAside(path_, ec);
    if (aside.empty()) {
        problem.reason += "; moving it aside failed: " + ec.message();
        return false;
    }
    log(path_ + " is damaged (" + problem.reason + "); moved it to " + aside +
        " and started a fresh store" +
        (kept ? " with the " + std::to_string(kept) + " values that could still be read" : ""));
    notice_ = "Saved progress was damaged; what could be read is kept (the old file: " +
              fs::path(aside).filename().string() + ")";
    return true;
}

void Store::keepReadOnly() {
    readOnly_ = true;
    log(path_ +
        " was saved by a newer version of the game; it is read and never written, so "
        "progress of this run is not saved");
    notice_ = "Saved by a newer version of the game: progress is not saved";
}

// True when the open file is still the one at our path; opens it again otherwise.
bool Store::connected() {
    if (db_ && !db_->moved()) return true;
    const bool lost = db_ != nullptr;
    if (!connect()) return false;
    if (lost)
        log(path_ + " was removed or replaced while the game ran; writing all progress again");
    return true;
}

// A save that the file refuses or does not keep is damage like any found at the start: the
// file is moved aside and everything held is written to a fresh one.
bool Store::commitOrReplace() {
    if (!connected()) return false;
    Problem problem = commit();
    if (problem && problem.damaged) {
        db_.reset();
        if (moveAside(problem, saved_.size() + pending_.size()) && connect()) problem = commit();
    }
    if (problem && failures_ == 0)
        log("could not save " + std::to_string(pending_.size()) + " changes to " + path_ + " (" +
            problem.reason + "); they stay pending and saving is tried again now and then");
    return !problem;
}

Problem Store::commit() {
    sqlite3* db = db_->db.get();
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    StmtPtr stmt;
    if (rc == SQLITE_OK)
        stmt = prepare(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", rc);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        sqlite3_bind_text(stmt.get(), 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(stmt.get(), 2, it->second);
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) rc = sqlite3_reset(stmt.get());
    }
    stmt.reset();
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return readBack(db, pending_);
    Problem problem{contentFault(rc), sqlite3_errmsg(db)};
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
}

void Store::log(const std::string& line) const {
    if (log_) log_("Store: " + line);
}

}  // namespace engine

/*
 * Checks the SQLite-backed Store of integer progress values, and the folder it lives in, against
 * real files. Each test gets its own temporary folder; the fixture collects the store's log lines
 * and supplies the clock that paces retries after failed saves. SetInt only keeps a value pending,
 * Save writes what is pending, and a second store opened on the same path shows what really
 * reached the file. Damage is made with raw bytes or with SQL on a separate connection, and the
 * tests then look at the log, the file moved aside and the values that survive. The last part
 * covers the lock on the data folder and the choice of that folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "StoreFile.h"
#include "platform/store/DataDir.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file on return.
// The parent folder must exist already.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works on its own connection, and SQLite creates the file if it is absent, but not its folder. A
// failed ASSERT here leaves only this function, not the test that called it.
void runSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// Compares b with a, the arguments swapped, which turns the order round. The sizes are passed on
// because SQLite does not end these texts with a null.
int reversed(void*, int aSize, const void* a, int bSize, const void* b) {
    return std::string(static_cast<const char*>(b), bSize)
        .compare(std::string(static_cast<const char*>(a), aSize));
}

// Our table with its rows stored in reverse key order ("Gold" before "B"), as a broken page
// order leaves it: the table is built under a reversed collation, then its definition is
// rewritten to the plain one, which the quick check does not compare the rows against.
void writeOutOfOrder(const fs::path& path, const std::map<std::string, int>& entries) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The collation has to be registered on this connection before the CREATE TABLE that names it.
    sqlite3_create_collation(db, "REV", SQLITE_UTF8, nullptr, reversed);
    // Dropping any earlier table lets this work both on a new file and on one a store has already
    // made.
    std::string sql =
        "PRAGMA application_id = 1178820979; PRAGMA user_version = 1; DROP TABLE IF EXISTS "
        "prefs; CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE REV, value INTEGER NOT NULL) "
        "WITHOUT ROWID;";
    // The map gives the keys in ascending order; the REV collation is what files each row in
    // descending order.
    for (const auto& entry : entries)
        sql += "INSERT INTO prefs VALUES('" + entry.first + "', " + std::to_string(entry.second) +
               ");";
    // With writable_schema on, only the stored table definition changes. The rows stay where REV
    // put them, now under a definition that promises plain order.
    sql +=
        "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE TABLE "
        "prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID' WHERE name = "
        "'prefs';";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The members are public because the functions in the case tables receive the fixture as an
// argument and use makeStore and path_ from outside the class.
class StoreTest : public ::testing::Test {
  public:
    // The process id keeps runs at the same time apart. The "data" folder is not made here:
    // opening a store makes it, and a test that writes the file itself must create the folder
    // first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("fc_store_") + info->name() + "_" + std::to_string(getpid());
        for (char& c : name) {
            // The name of a parameterised test contains a slash, which would otherwise make a
            // nested folder.
            if (c == '/') c = '_';
        }
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        path_ = (root_ / "data" / "progress.sqlite").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Opens whatever path_ holds at the time of the call, so a test can point path_ elsewhere and
    // open again. The callbacks capture the fixture, so the store must not outlive it.
    std::unique_ptr<Store> open() {
        return std::make_unique<Store>(
            path_, [this](const std::string& line) { lines_.push_back(line); },
            [this] { return now_; });
    }

    // Puts a file where the store's folder was, so that no save can succeed (as on a full
    // disk) until the file is removed; gives the folder's path.
    fs::path blockFolder() {
        const fs::path folder = fs::path(path_).parent_path();
        fs::remove_all(folder);
        // A plain file under the folder's name keeps the folder from being made again.
        writeFile(folder, "a file where the folder was");
        return folder;
    }

    // A store file holding `entries`, saved and closed.
    void makeStore(const std::map<std::string, int>& entries) {
        // Even with no entries this leaves a valid store file with an empty prefs table, which
        // some damage cases then alter.
        auto store = open();
        for (const auto& entry : entries) store->SetInt(entry.first, entry.second);
        store->Save();
    }

    fs::path root_;
    std::string path_;
    // Collects lines from each store a test opens, so tests clear it after their preparation and
    // before the step they check.
    std::vector<std::string> lines_;
    // Moves only when a test changes it, so no test has to wait in real time.
    double now_ = 0;  // the clock that paces retries
};

TEST_F(StoreTest, AbsentKeyReadsZeroInEveryKindOfStore) {
    auto disk = open();
    auto memory = Store::inMemory();
    for (Store* store : {disk.get(), memory.get()}) {
        EXPECT_FALSE(store->HasKey("Gold"));
        EXPECT_EQ(store->GetInt("Gold"), 0);
        // Also shows that asking for an absent key does not create it.
        EXPECT_TRUE(store->entries().empty());
    }
    // Opening alone makes the file, with no Save.
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreTest, PendingWritesAreReadBackAndLostWithoutSave) {
    {
        auto store = open();
        store->SetInt("Gold", 5);
        store->SetInt("Gold", 6);
        EXPECT_TRUE(store->HasKey("Gold"));
        EXPECT_EQ(store->GetInt("Gold"), 6);
    }
    // The first store was closed with 6 still pending: closing does not save, and the loss is not
    // logged.
    auto reopened = open();
    EXPECT_FALSE(reopened->HasKey("Gold"));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreTest, SavedWritesSurviveReopening) {
    makeStore({{"THE_FIRST", 1}, {"Gold", 5}});
    {
        auto store = open();
        EXPECT_EQ(store->GetInt("Gold"), 5);
        store->SetInt("Gold", 4);
        store->SetInt("LEVEL1", 1);
        store->Save();
    }
    auto store = open();
    using Entries = std::vector<std::pair<std::string, int>>;
    // THE_FIRST was not touched in the second session and must still be there, beside the changed
    // Gold and the new LEVEL1.
    EXPECT_EQ(store->entries(), (Entries{{"Gold", 4}, {"LEVEL1", 1}, {"THE_FIRST", 1}}));
    EXPECT_EQ(store->path(), path_);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreTest, EntriesMergeSavedAndPendingSortedByKey) {
    makeStore({{"b", 1}, {"d", 2}});
    auto store = open();
    // This key is both saved and pending: it must be listed once, with the pending 20 rather than
    // the saved 2.
    store->SetInt("d", 20);
    store->SetInt("a", 10);
    store->SetInt("c", 30);
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(store->entries(), (Entries{{"a", 10}, {"b", 1}, {"c", 30}, {"d", 20}}));
}

TEST_F(StoreTest, SaveWithNothingPendingTouchesNothing) {
    makeStore({{"Gold", 5}});
    auto store = open();
    const auto size = fs::file_size(path_);
    const auto mtime = fs::last_write_time(path_);
    // A rewrite with the same bytes would keep the size, and a coarse file clock could hide it
    // from the time, so SQLite's change counter is compared too.
    const unsigned counter = changeCounter(path_);

    store->Save();
    // Setting a value equal to the saved one must not count as a change to write.
    store->SetInt("Gold", 5);  // the value the file already holds
    store->Save();

    EXPECT_EQ(fs::file_size(path_), size);
    EXPECT_EQ(fs::last_write_time(path_), mtime);
    EXPECT_EQ(changeCounter(path_), counter);
    EXPECT_FALSE(fs::exists(path_ + "-journal"));
}

TEST_F(StoreTest, ManyWritesAreOneTransaction) {
    auto store = open();
    const unsigned before = changeCounter(path_);
    for (int i = 0; i < 500; ++i) store->SetInt("HIGH" + std::to_string(i), i * 10);
    store->Save();
    // A commit raises the counter by one; 500 separate commits would have raised it by 500.
    EXPECT_EQ(changeCounter(path_), before + 1);
    EXPECT_EQ(open()->GetInt("HIGH499"), 4990);
}

// The keys include quotes, SQL text, an embedded null and 2000 characters, so they must be bound
// as data with their full length. The explicit 10 keeps the constructor from stopping at the null.
TEST_F(StoreTest, KeysAndValuesRoundTripExactly) {
    const std::map<std::string, int> cases = {
        {"", 1},
        {"it's", INT_MIN},
        {"\"quoted\"", INT_MAX},
        {"'); DROP TABLE prefs; --", -1},
        {"Ünïcødé 果物 🍓", 0},
        {std::string("nul\0inside", 10), 42},
        {std::string(2000, 'k'), -2147483647},
        {"LEVEL-3", -3},
    };
    makeStore(cases);
    auto store = open();
    for (const auto& entry : cases) {
        EXPECT_TRUE(store->HasKey(entry.first)) << entry.first;
        EXPECT_EQ(store->GetInt(entry.first), entry.second) << entry.first;
    }
    // The map sorts by bytes, and entries() must come back in the same order.
    EXPECT_EQ(store->entries(),
              (std::vector<std::pair<std::string, int>>(cases.begin(), cases.end())));
    // Were the key cut at its embedded null, "nul" would be found here.
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_TRUE(lines_.empty());
}

// One way to spoil the file: make puts the damaged thing at the given path, and reason is the text
// that the log line must contain.
struct DamageCase {
    const char* name;
    std::function<void(StoreTest&, const fs::path&)> make;
    const char* reason;
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Whatever the damage, opening logs one line, renames the old file with its bytes unchanged and
// starts an empty store that can save.
TEST_P(DamagedStoreTest, IsMovedAsideWithOneLineAndAFreshStoreWorks) {
    // Some cases write the file directly, without a store that would make the folder.
    fs::create_directories(fs::path(path_).parent_path());
    GetParam().make(*this, path_);
    // One case puts a folder at the path. It has no bytes to compare, so empty strings stand in on
    // both sides.
    const bool folder = fs::is_directory(path_);
    const std::string original = folder ? "" : readFile(path_);
    // Drops lines logged while the case was being prepared, so that the count below covers only
    // the open under test.
    lines_.clear();

    auto store = open();

    ASSERT_EQ(lines_.size(), 1u);
    const std::string aside = path_ + ".damaged";
    EXPECT_NE(lines_[0].find(path_ + " is damaged ("), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find(GetParam().reason), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find("moved it to " + aside), std::string::npos) << lines_[0];
    EXPECT_EQ(folder ? "" : readFile(aside), original);
    EXPECT_TRUE(store->entries().empty());
    store->SetInt("Gold", 5);
    store->Save();
    // The saved value is read by another store, and the line count after it shows that the
    // replacement file is not reported as damaged.
    EXPECT_EQ(open()->GetInt("Gold"), 5);
    EXPECT_EQ(lines_.size(), 1u);
}

const DamageCase kDamageCases[] = {
    {"RandomBytes",
     [](StoreTest&, const fs::path& path) {
         // The fixed seed gives the same bytes on every run.
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         writeFile(path, bytes);
     },
     "file is not a database"},
    {"ForeignSqlite",
     [](StoreTest&, const fs::path& path) {
         // No application id is set, so it reads as the zero that the reason shows.
         runSql(path,
                "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores "
                "VALUES('x', 1);");
     },
     "not ours, application id 0x00000000"},
    {"OtherApplicationId",
     [](StoreTest& test, const fs::path& path) {
         // The table and its rows are good; only the id differs, and that is enough to refuse the
         // file.
         test.makeStore({{"Gold", 5}});
         runSql(path, "PRAGMA application_id = 7;");
     },
     "not ours, application id 0x00000007"},
    {"OurIdWithoutTable",
     [](StoreTest&, const fs::path& path) {
         // The id and version are the store's own, so the check must go on to look for the table.
         runSql(path,
                "PRAGMA application_id = 1178820979; PRAGMA user_version = 1; "
                "CREATE TABLE other(x);");
     },
     "no prefs table"},
    {"OurIdOtherColumns",
     [](StoreTest&, const fs::path& path) {
         // Here value is TEXT and key is no primary key, unlike the store's own table.
         runSql(path,
                "PRAGMA application_id = 1178820979; PRAGMA user_version = 1; "
                "CREATE TABLE prefs(key TEXT, value TEXT);");
     },
     "prefs table has other columns"},
    {"TriggerRefusingEverySave",
     [](StoreTest& test, const fs::path& path) {
         // The prefs table stays as the store made it and the trigger is an extra object in the
         // schema, so a look at the columns would not find it.
         test.makeStore({});
         runSql(path,
                "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     "it holds more than our table: trigger \"no\""},
    {"CheckConstraintRefusingEverySave",
     [](StoreTest&, const fs::path& path) {
         // Columns, types and key are the expected ones; only the CHECK differs, and it would
         // refuse any value from 0 up.
         runSql(path,
                "PRAGMA application_id = 1178820979; PRAGMA user_version = 1; CREATE TABLE "
                "prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK(value < 0)) WITHOUT "
                "ROWID;");
     },
     "it holds more than our table: table \"prefs\""},
    {"HeaderOfALaterFileFormat",  // found by the store fuzzer: every save failed, in place
     [](StoreTest& test, const fs::path& path) {
         test.makeStore({});
         std::string bytes = readFile(path);
         bytes[18] = 5;  // the write version: SQLite opens the file read-only
         writeFile(path, bytes);
     },
     "its header makes it read-only"},
    {"Truncated",
     [](StoreTest& test, const fs::path& path) {
         // The 2000 long keys fill many pages, so cutting the file in half loses whole pages of
         // the table.
         std::map<std::string, int> many;
         for (int i = 0; i < 2000; ++i) many["HIGH" + std::to_string(i) + std::string(40, 'x')] = i;
         test.makeStore(many);
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     "malformed"},
    {"EmptyLookingWithCorruptFirstPage",
     [](StoreTest&, const fs::path& path) {
         // One empty 512-byte page whose first free block points into nowhere: no id, no
         // tables, so it looks new, yet nothing can be created in it.
         runSql(path, "PRAGMA page_size = 512; CREATE TABLE t(x); DROP TABLE t; VACUUM;");
         std::string bytes = readFile(path);
         // In a one-page file the page header starts right after the 100-byte file header, which
         // puts the first free block's offset at bytes 101 and 102. A failure here leaves only the
         // lambda.
         ASSERT_EQ(bytes.size(), 512u);
         // The two bytes are one big-endian number, 0x012c, that is offset 300.
         bytes[101] = 0x01;
         bytes[102] = 0x2c;
         writeFile(path, bytes);
     },
     "malformed"},
    {"FolderInItsPlace",
     [](StoreTest&, const fs::path& path) { fs::create_directories(path / "inner"); },
     "unable to open"},
};

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Store, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// All five rows can still be read, so they are carried into the fresh store instead of being lost
// with the file.
TEST_F(StoreTest, KeysOutOfOrderAreDamageFoundAtOpenAndWhatIsReadIsKept) {
    fs::create_directories(fs::path(path_).parent_path());
    writeOutOfOrder(path_, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"Gold", 4}});
    auto store = open();
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("integrity check failed"), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find("with the 5 values that could still be read"), std::string::npos);
    EXPECT_NE(store->takeNotice().find("damaged"), std::string::npos);
    EXPECT_EQ(store->takeNotice(), "");  // told once
    store->SetInt("Gold", 8);
    store->Save();
    auto again = open();
    EXPECT_EQ(again->GetInt("Gold"), 8);
    // D was never set in this test, so its 4 can only come from the rows saved out of the damaged
    // file.
    EXPECT_EQ(again->GetInt("D"), 4);
}

// The same damage arriving while the game runs: the save adds a second row under the key,
// which the next start would not read. Its read-back finds it.
TEST_F(StoreTest, ASaveThatDoesNotReadBackIsDamage) {
    makeStore({{"Gold", 4}});
    auto store = open();
    // The table changes under the open store, through another connection and in the same file.
    writeOutOfOrder(path_, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"Gold", 4}});
    lines_.clear();
    store->SetInt("Gold", 8);
    store->Save();
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_[0].find("is damaged (the key \"Gold\" is stored twice)"), std::string::npos)
        << lines_[0];
    EXPECT_TRUE(fs::exists(path_ + ".damaged"));
    // The value being saved, 8, wins over the 4 in the damaged file.
    EXPECT_EQ(open()->GetInt("Gold"), 8);
}

// A single odd row is not damage: it is skipped with one line, the good rows load, and the file
// stays in place.
TEST_F(StoreTest, RowsThatAreNotNumbersAreSkippedAndKeptInTheFile) {
    const struct {
        const char* name;
        const char* row;
    } cases[] = {
        {"text value", "('Unknown', 'some text')"},
        {"beyond 32 bits", "('HIGH1', 1099511627776)"},
        {"real value", "('HIGH2', 1.5)"},
        {"blob key", "(x'00ff', 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in a folder of its own, so nothing carries over from the one before.
        path_ = (root_ / c.name / "progress.sqlite").string();
        // This also creates the prefs table that the next statement inserts into.
        makeStore({{"Gold", 5}, {"LEVEL1", 1}});
        runSql(path_, std::string("INSERT INTO prefs VALUES") + c.row + ";");
        lines_.clear();
        auto store = open();
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find("skipped 1 rows"), std::string::npos) << lines_[0];
        EXPECT_EQ(store->GetInt("Gold"), 5);
        EXPECT_EQ(store->GetInt("LEVEL1"), 1);
        store->SetInt("Gold", 6);
        store->Save();
        EXPECT_FALSE(fs::exists(path_ + ".damaged"));
        // The skipped row stays out of entries(), also after a save and a new open.
        EXPECT_EQ(open()->entries(),
                  (std::vector<std::pair<std::string, int>>{{"Gold", 6}, {"LEVEL1", 1}}));
    }
}

TEST_F(StoreTest, ANewerFormatIsReadAndNeverWritten) {
    makeStore({{"Gold", 5}, {"LEVEL1", 1}});
    // The store's own files carry version 1, so 2 stands for a later format.
    runSql(path_, "PRAGMA user_version = 2;");
    const std::string before = readFile(path_);
    lines_.clear();
    // Declared outside the block so that it outlives the store whose callback writes to it.
    bool told = false;
    {
        auto store = open();
        store->onSaved([&told](bool) { told = true; });
        EXPECT_TRUE(store->readOnly());
        EXPECT_EQ(store->GetInt("Gold"), 5);
        EXPECT_EQ(store->takeNotice(),
                  "Saved by a newer version of the game: progress is not saved");
        store->SetInt("Gold", 6);
        store->Save();
        // Flush ignores the retry pause, but it must not get past the read-only state either.
        store->Flush();
        EXPECT_EQ(store->GetInt("Gold"), 6);  // this run goes on with it in memory
    }
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("saved by a newer version of the game"), std::string::npos);
    // No write was tried, so the host is told nothing, not even of a failure.
    EXPECT_FALSE(told);
    // Compares the whole file, so even a changed header would show.
    EXPECT_EQ(readFile(path_), before);
    EXPECT_FALSE(fs::exists(path_ + ".damaged"));
}

TEST_F(StoreTest, EachDamagedFileGetsItsOwnName) {
    fs::create_directories(fs::path(path_).parent_path());
    for (const char* expected : {".damaged", ".damaged-2", ".damaged-3"}) {
        writeFile(path_, std::string("junk ") + expected);
        lines_.clear();
        // The temporary store closes at once, leaving a fresh file at path_ that the next round
        // overwrites with junk.
        open();
        ASSERT_EQ(lines_.size(), 1u);
        // The space at the end matters: without it ".damaged" would also match ".damaged-2".
        EXPECT_NE(lines_[0].find("moved it to " + path_ + expected + " "), std::string::npos)
            << lines_[0];
        // The text names the round that wrote it, so this also shows that no earlier file was
        // overwritten.
        EXPECT_EQ(readFile(path_ + expected), std::string("junk ") + expected);
    }
}

// A file of zero bytes is no damage: it is filled as a new store, with no log line and nothing
// moved aside.
TEST_F(StoreTest, EmptyFileIsTakenAsANewStore) {
    fs::create_directories(fs::path(path_).parent_path());
    writeFile(path_, "");
    makeStore({{"Gold", 5}});
    EXPECT_EQ(open()->GetInt("Gold"), 5);
    EXPECT_TRUE(lines_.empty());
    EXPECT_FALSE(fs::exists(path_ + ".damaged"));
}

TEST_F(StoreTest, FileRemovedOrReplacedWhileOpenIsWrittenAgainInFull) {
    using Entries = std::vector<std::pair<std::string, int>>;
    const struct {
        const char* name;
        std::function<void(StoreTest&)> lose;
        Entries expected;
    } cases[] = {
        {"removed", [](StoreTest& t) { fs::remove(t.path_); }, {{"Gold", 5}, {"HIGH1", 300}}},
        {"replaced",
         [](StoreTest& t) {
             const std::string mine = t.path_;
             // Pointing path_ at a neighbouring name lets makeStore build a second valid store
             // there. The rename then puts it over the file that the open store is using, and
             // path_ is set back.
             t.path_ += ".other";
             t.makeStore({{"Gold", 1}, {"Other", 9}});
             fs::rename(t.path_, mine);
             t.path_ = mine;
         },
         {{"Gold", 5}, {"HIGH1", 300}, {"Other", 9}}},
    };
    // In both cases the store writes back all it knows, not only the pending HIGH1. In the
    // replaced file its Gold of 5 wins over 1, while Other, which it never held, is kept and joins
    // its entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        path_ = (root_ / c.name / "progress.sqlite").string();
        lines_.clear();
        auto store = open();
        store->SetInt("Gold", 5);
        store->Save();
        c.lose(*this);

        store->SetInt("HIGH1", 300);
        store->Save();

        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(path_ + " was removed or replaced"), std::string::npos)
            << lines_[0];
        EXPECT_EQ(store->entries(), c.expected);
        EXPECT_EQ(open()->entries(), c.expected);
    }
}

TEST_F(StoreTest, FailedSaveKeepsWritesPendingForTheNextSave) {
    auto store = open();
    store->SetInt("Gold", 5);
    store->Save();
    const fs::path folder = blockFolder();

    store->SetInt("Gold", 7);
    store->Save();

    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("cannot open " + path_), std::string::npos) << lines_[0];
    // After the failed save the value is still pending and reads as 7.
    EXPECT_EQ(store->GetInt("Gold"), 7);

    fs::remove(folder);
    // Without this step the next Save would fall inside the pause and not try at all.
    now_ += Store::kFirstRetrySeconds;
    store->Save();
    // The second line tells that saving works again and how many saves failed, so the run of
    // failures leaves two lines in all.
    EXPECT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[1].find("again after 1 failed saves"), std::string::npos) << lines_[1];
    EXPECT_EQ(open()->GetInt("Gold"), 7);
}

TEST_F(StoreTest, ARunOfFailedSavesLogsOnceAndRetriesEverLessOften) {
    auto store = open();
    store->SetInt("Gold", 5);
    store->Save();
    const fs::path folder = blockFolder();
    store->SetInt("Gold", 7);

    // Save is called 2401 times, but only the six calls that find the pause over try to write, and
    // only the first failure is logged.
    for (int frame = 0; frame <= 40 * 60; ++frame) {  // 40 s of a result panel saving each frame
        now_ = frame / 60.0;
        store->Save();
    }
    EXPECT_EQ(lines_.size(), 1u);
    fs::remove(folder);
    // The pauses run 1, 2, 4, 8 and 16 s and then stay at 16, so the try after 31 s is due at 47
    // s. Doubling on to 32 s would put it at 63 s.
    now_ = 46;
    store->Save();  // the pause after the failure at 31 s has not passed
    EXPECT_EQ(lines_.size(), 1u);
    now_ = 47;
    store->Save();

    // Tried at 0, 1, 3, 7, 15 and 31 s: the pause doubles up to its cap.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[1].find("again after 6 failed saves"), std::string::npos) << lines_[1];
    EXPECT_EQ(open()->GetInt("Gold"), 7);
}

TEST_F(StoreTest, FlushSavesAtOnceWhateverThePause) {
    auto store = open();
    const fs::path folder = blockFolder();
    store->SetInt("Gold", 7);
    store->Save();
    fs::remove(folder);
    // The folder could be made again by now, but the clock has not moved since the failure, so
    // Save does nothing and the file stays absent.
    store->Save();
    EXPECT_FALSE(fs::exists(path_));
    store->Flush();
    EXPECT_EQ(open()->GetInt("Gold"), 7);
}

// A batch holds back every Save until it closes, and an inner batch closing inside an outer one
// does not write yet.
TEST_F(StoreTest, SavesInsideABatchLandAsOneCommitWhenTheOutermostCloses) {
    auto store = open();
    const unsigned before = changeCounter(path_);
    {
        Store::Batch outer(*store);
        store->SetInt("HIGH1", 300);
        store->Save();
        {
            Store::Batch inner(*store);
            store->SetInt("BEST", 1);
            store->Save();
        }
        EXPECT_EQ(changeCounter(path_), before);
        // Another store on the same path sees none of the values while the outer batch is open.
        EXPECT_TRUE(open()->entries().empty());
        store->SetInt("LEVEL1", 1);
        store->Save();
    }
    // Three saves and two batches end in a single commit.
    EXPECT_EQ(changeCounter(path_), before + 1);
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(open()->entries(), (Entries{{"BEST", 1}, {"HIGH1", 300}, {"LEVEL1", 1}}));
}

TEST_F(StoreTest, InMemoryStoreSavesWithoutAnyFile) {
    auto store = Store::inMemory();
    store->SetInt("Gold", 5);
    store->Save();
    // Saving the same value twice must also work where there is no file to compare with.
    store->SetInt("Gold", 5);
    EXPECT_EQ(store->GetInt("Gold"), 5);
    EXPECT_TRUE(store->path().empty());
    // Not even the folder is made.
    EXPECT_FALSE(fs::exists(root_));
}

// The lock lasts as long as the object that take() returns, and it conflicts even within one
// process, which lets a single test play both copies of the game.
TEST_F(StoreTest, OneCopyAtATimeHoldsTheDataFolder) {
    using Lock = engine::DataDirLock;
    const std::string folder = (root_ / "data").string();
    Lock::Result result;
    std::string error;
    auto first = Lock::take(folder, result, error);
    ASSERT_EQ(result, Lock::Result::Taken) << error;
    EXPECT_TRUE(fs::is_directory(folder));

    EXPECT_EQ(Lock::take(folder, result, error), nullptr);
    EXPECT_EQ(result, Lock::Result::HeldElsewhere);
    EXPECT_EQ(error, "the game is already running with the data folder " + folder);

    // Destroying the holder frees the folder. The lock taken next is a temporary and is freed
    // again at the end of its statement.
    first.reset();
    EXPECT_NE(Lock::take(folder, result, error), nullptr);
    EXPECT_EQ(result, Lock::Result::Taken);

    // A folder where the lock file would be locks as well as the file.
    fs::create_directories(root_ / "other" / "progress.sqlite.lock");
    // Kept in a variable, so that the next take finds the folder still held.
    auto folderLock = Lock::take((root_ / "other").string(), result, error);
    EXPECT_EQ(result, Lock::Result::Taken) << error;
    EXPECT_EQ(Lock::take((root_ / "other").string(), result, error), nullptr);
    EXPECT_EQ(result, Lock::Result::HeldElsewhere);

    writeFile(root_ / "file", "a file, not a folder");
    EXPECT_EQ(Lock::take((root_ / "file").string(), result, error), nullptr);
    // A folder that cannot be made is a different result from one held by another copy, so the
    // caller can tell the two apart.
    EXPECT_EQ(result, Lock::Result::Failed);
    EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

// A null pointer means that the variable is unset, as opposed to set but empty.
struct DataDirCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

// XDG_DATA_HOME counts only as an absolute path; empty or relative, it gives way to HOME. With
// HOME unset or empty too, a folder under the current one is used.
TEST(DataDir, FollowsTheXdgRules) {
    const DataDirCase cases[] = {
        {"/x/data", "/home/p", "/x/data/fruitcascade"},
        {nullptr, "/home/p", "/home/p/.local/share/fruitcascade"},
        {"", "/home/p", "/home/p/.local/share/fruitcascade"},
        {"relative/data", "/home/p", "/home/p/.local/share/fruitcascade"},
        {nullptr, nullptr, "./fruitcascade-data"},
        {nullptr, "", "./fruitcascade-data"},
    };
    // Copies the value, because the pointer from getenv may not stay valid once the environment is
    // changed.
    auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto put = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    const auto xdg = keep("XDG_DATA_HOME");
    const auto home = keep("HOME");
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // An EXPECT rather than an ASSERT, so that a mismatch does not skip restoring the
        // variables below.
        EXPECT_EQ(engine::defaultDataDir(), c.expected);
    }
    // Other tests in this process read the same environment, so both variables go back to what
    // they were, or to unset.
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
    EXPECT_EQ(engine::storePath("/d"), "/d/progress.sqlite");
}

// The host hears of every write that was tried (a browser then copies the data folder to its
// storage, or says that progress cannot be saved), and of nothing else.
TEST_F(StoreTest, TheHostIsToldOfEachWriteAndWhetherItHeld) {
    auto store = open();
    std::vector<bool> told;
    store->onSaved([&told](bool ok) { told.push_back(ok); });
    store->Save();  // nothing pending: nothing written, nothing told
    store->SetInt("Gold", 5);
    store->Save();
    const fs::path folder = blockFolder();
    store->SetInt("Gold", 7);
    store->Save();
    fs::remove(folder);
    now_ += Store::kFirstRetrySeconds;
    store->Save();
    // The first write holds, the one with the folder blocked fails, and the retry after the pause
    // holds; the empty Save at the start adds nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

}  // namespace

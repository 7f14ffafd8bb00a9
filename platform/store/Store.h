#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace store_file {  // the file's side, in Store.cpp
struct Problem;
struct Opened;
}  // namespace store_file

// The persisted key-value store: integers under text keys, written to disk only by Save().
// Every saved entry is read and checked once when the store opens, so later reads never touch
// the disk and cannot fail.
class Store {
  public:
    using LogFn = std::function<void(const std::string&)>;
    // Told after each save that wrote something (true) or failed (false).
    using SavedFn = std::function<void(bool ok)>;
    // Seconds on a clock that only goes forward; paces the retries after a failed save.
    using ClockFn = std::function<double()>;

    // Holds back every Save() on its store until the outermost batch closes, which saves once:
    // the writes of one moment (a level's results) become durable together or not at all.
    class Batch {
      public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Store& store_;
    };

    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kMaxRetrySeconds = 16;

    // Opens or creates the store at `path`, creating its folder. A damaged or foreign file is
    // moved aside to path + ".damaged" (then ".damaged-2", "-3"...) with one log line, and a fresh
    // store is started with what could still be read of it. Rows that are not 32-bit integers
    // are skipped and stay in the file. A file of a newer format is read and never written.
    // Never throws. Without a clock, the steady clock paces retries.
    Store(const std::string& path, LogFn log, ClockFn clock = nullptr);
    // A store that keeps everything in memory; nothing on disk.
    static std::unique_ptr<Store> inMemory();
    // Does not save: pending writes are dropped.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // True when the key is saved or pending.
    bool HasKey(const std::string& key) const;
    // The value under `key`, pending writes included; 0 when absent.
    int GetInt(const std::string& key) const;
    // Pending until Save().
    void SetInt(const std::string& key, int value);
    // Commits all pending writes in one transaction; with nothing pending it touches nothing.
    // On failure the writes stay pending; a run of failures logs one line, and while it lasts
    // a save is tried again only after a pause that doubles up to kMaxRetrySeconds.
    void Save();
    // Saves now whatever the pause (the game is quitting).
    void Flush();
    // Saved and pending entries, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const;
    void onSaved(SavedFn saved) { savedHook_ = std::move(saved); }
    // The file path; empty for an in-memory store.
    const std::string& path() const;
    // True when a newer version of the game wrote the file: saves keep writes in memory only.
    bool readOnly() const { return readOnly_; }
    // One line for the player about the saved progress (moved aside, not saved) since the last
    // call; empty when there is nothing to tell.
    std::string takeNotice();

  private:
    struct Connection;
    using Entries = std::map<std::string, int>;

    bool connect();
    store_file::Problem openOrReplace(store_file::Opened& opened, Entries& carried);
    bool moveAside(store_file::Problem& problem, size_t kept);
    void keepReadOnly();
    bool write();
    void failed();
    void recovered();
    bool connected();
    bool commitOrReplace();
    store_file::Problem commit();
    void log(const std::string& line) const;

    std::string path_;
    LogFn log_;
    SavedFn savedHook_;
    ClockFn clock_;
    std::unique_ptr<Connection> db_;
    int batches_ = 0;
    int failures_ = 0;  // failed saves in the current run of failures
    double retryPause_ = 0;
    double retryAt_ = 0;
    bool readOnly_ = false;
    std::string notice_;
    Entries saved_;
    Entries pending_;
};

}  // namespace engine

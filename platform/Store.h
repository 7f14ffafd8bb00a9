#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The persisted key-value store: integers under text keys, written to disk only by Save().
// Every saved entry is read and checked once when the store opens, so later reads never touch
// the disk and cannot fail.
class Store {
  public:
    using LogFn = std::function<void(const std::string&)>;
    // Told after each save that wrote something (true) or failed (false).
    using SavedFn = std::function<void(bool ok)>;

    // Opens or creates the store at `path`, creating its folder. A damaged or foreign file is
    // moved aside to path + ".damaged" (then ".damaged-2", "-3"...) with one log line, and a fresh
    // store is started. Never throws.
    Store(const std::string& path, LogFn log);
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
    // On failure it logs one line and keeps the writes pending for the next Save().
    void Save();
    // Saved and pending entries, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const;
    void onSaved(SavedFn saved) { savedHook_ = std::move(saved); }
    // The file path; empty for an in-memory store.
    const std::string& path() const;

  private:
    struct Connection;
    using Entries = std::map<std::string, int>;

    bool connect();
    bool connected();
    bool commit();
    void log(const std::string& line) const;

    std::string path_;
    LogFn log_;
    SavedFn savedHook_;
    std::unique_ptr<Connection> db_;
    Entries saved_;
    Entries pending_;
};

}  // namespace engine

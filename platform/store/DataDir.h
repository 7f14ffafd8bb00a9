#pragma once

#include <memory>
#include <string>

namespace engine {

// The user's data folder: $XDG_DATA_HOME/fruitcascade, else ~/.local/share/fruitcascade, else
// ./fruitcascade-data when there is no home folder.
std::string defaultDataDir();
// The user's cache folder, for what can be made again: $XDG_CACHE_HOME/fruitcascade, else
// ~/.cache/fruitcascade, else "" (nothing cached) when there is no home folder.
std::string defaultCacheDir();
// Where the saved progress lives inside a data folder.
std::string storePath(const std::string& dataDir);

// This copy of the game's hold on a data folder: an advisory lock on a file beside the store,
// so that two copies never write one store. The system lets go when the process ends, however.
// Without the lock (Failed) the game must not save at all: two copies would overwrite each other.
class DataDirLock {
  public:
    enum class Result { Taken, HeldElsewhere, Failed };
    // Creates the folder when missing. Null unless Taken; `error` says why.
    static std::unique_ptr<DataDirLock> take(const std::string& dataDir, Result& result,
                                             std::string& error);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine

#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace engine {

// A settings file of content/settings: one JSON object, read field by field. A missing field,
// a value of the wrong kind or out of range, and a field nobody reads are errors naming the file
// and the field (ContentError).
class SettingsFile {
  public:
    class Section {
      public:
        std::string text(const std::string& key);  // non-empty
        double number(const std::string& key, double min, double max);
        bool boolean(const std::string& key);
        Section section(const std::string& key);
        // Every field of this section must have been read by now.
        void checkNoOthers() const;
        // Every field of this section must be one of `keys`, checked at once (a misspelt
        // section is then named as unknown rather than the right one as missing).
        void allowOnly(std::initializer_list<const char*> keys) const;

      private:
        friend class SettingsFile;
        struct Node;
        Section(std::string file, std::string name, std::shared_ptr<const Node> node);
        Node get(const std::string& key);  // marks the field read
        [[noreturn]] void fail(const std::string& key, const std::string& what) const;

        std::string file_, name_;
        std::shared_ptr<const Node> node_;
        std::set<std::string> read_;
    };

    // The whole file as the root section; throws ContentError when it cannot be read or parsed.
    static Section Open(const std::string& file);
};

// Settings of type T (with a static T::Load(file)), read once a process for each file; engines
// on several threads share them (a read settings value never changes).
template <class T>
const T& CachedSettings(const std::string& file) {
    static std::mutex mutex;
    static std::map<std::string, T> loaded;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded.find(file);
    if (it == loaded.end()) it = loaded.emplace(file, T::Load(file)).first;
    return it->second;  // map entries never move
}

}  // namespace engine

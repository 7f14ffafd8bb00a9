#include "platform/debug/Log.h"

#include <iostream>

namespace engine {

void Log::openFile(const std::string& path) {
    file_.open(path, std::ios::app);
}

void Log::write(const std::string& line) {
    // Dropping a quarter at a time keeps the cost of a line constant on average.
    if (lines_.size() >= kKeptLines + kKeptLines / 4)
        lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 4);
    lines_.push_back(line);
    if (echo_) std::cerr << line << '\n';
    if (file_) file_ << line << '\n' << std::flush;
}

void Log::error(const std::string& line) {
    ++errors_;
    write("error: " + line);
}

}  // namespace engine

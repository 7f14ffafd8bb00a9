#include "platform/Log.h"

#include <iostream>

namespace engine {

void Log::openFile(const std::string& path) {
    file_.open(path, std::ios::app);
}

void Log::write(const std::string& line) {
    lines_.push_back(line);
    if (echo_) std::cerr << line << '\n';
    if (file_) file_ << line << '\n' << std::flush;
}

void Log::error(const std::string& line) {
    ++errors_;
    write("error: " + line);
}

}  // namespace engine

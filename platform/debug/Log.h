#pragma once
#include <fstream>
#include <string>
#include <vector>

namespace engine {

// The debug log: every line goes to standard error, to an optional file, and is kept for dumps
// (the last kKeptLines at least, so a long run cannot grow it without bound).
class Log {
  public:
    static constexpr size_t kKeptLines = 4000;

    void openFile(const std::string& path);
    void write(const std::string& line);
    void error(const std::string& line);  // counted, so a run can fail on logged errors
    const std::vector<std::string>& lines() const { return lines_; }
    int errorCount() const { return errors_; }
    void setEcho(bool echo) { echo_ = echo; }

  private:
    std::vector<std::string> lines_;
    std::ofstream file_;
    int errors_ = 0;
    bool echo_ = true;
};

}  // namespace engine

// The command line, one argument a line: parsed, or refused with a message.
#include <sstream>
#include <vector>

#include "app/Options.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"fruitcascade"};
    std::istringstream lines(fuzz::text(data, size));
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options options;
    std::string error;
    if (!parseOptions(static_cast<int>(argv.size()), argv.data(), options, error) && error.empty())
        __builtin_trap();  // a refusal always says why
    return 0;
}

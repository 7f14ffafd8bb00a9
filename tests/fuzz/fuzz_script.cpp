// Headless scripts: parsed, or refused naming the line.
#include "platform/headless/Script.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<engine::ScriptCommand> commands;
    std::string error;
    if (!engine::parseScript(fuzz::text(data, size), "fuzz.script", commands, error) &&
        error.rfind("fuzz.script:", 0) != 0)
        __builtin_trap();  // every refusal names the file and line
    return 0;
}

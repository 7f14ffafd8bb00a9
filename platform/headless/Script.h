#pragma once
#include <string>
#include <vector>

namespace engine {

// One line of a headless script: "at T COMMAND ARGS...".
struct ScriptCommand {
    double at = 0;
    std::string name;  // tap, tap-object, tap-cell, key, screenshot, dump, quit, autoplay
    std::vector<std::string> args;
    int line = 0;
};

// Parses a whole script. On a bad line returns false with `error` naming the line. `autoplay`
// takes seconds, "off", or one of `players` (the bot's player models); a player named "NAME:S"
// stands for NAME: followed by a number from 0 to 1 ("human:S": "human:0.3").
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptCommand>& out,
                 std::string& error, const std::vector<std::string>& players = {});

}  // namespace engine

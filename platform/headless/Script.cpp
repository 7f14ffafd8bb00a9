#include "platform/headless/Script.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace engine {

namespace {

struct Shape {
    size_t minArgs, maxArgs;
    const char* usage;
};

const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> s = {
        {"tap", {2, 2, "tap X Y"}},
        {"tap-object", {1, 1, "tap-object PATH"}},
        {"tap-cell", {2, 2, "tap-cell R C"}},
        {"key", {1, 1, "key back"}},
        {"screenshot", {1, 1, "screenshot FILE.png"}},
        {"dump", {1, 1, "dump FILE.json"}},
        {"quit", {0, 0, "quit"}},
        {"autoplay", {1, 1, "autoplay SECONDS | autoplay off"}},
    };
    return s;
}

bool isNumber(const std::string& s) {
    std::istringstream in(s);
    double d;
    in >> d;
    return !in.fail() && in.eof();
}

bool checkArgs(const ScriptCommand& c, const std::vector<std::string>& players, std::string& why) {
    if (c.name == "tap" || c.name == "tap-cell") {
        for (auto& a : c.args)
            if (!isNumber(a)) return why = "\"" + a + "\" is not a number", false;
    }
    if (c.name == "key" && c.args[0] != "back") return why = "the only key is \"back\"", false;
    if (c.name == "autoplay" && c.args[0] != "off" && !isNumber(c.args[0]) &&
        std::find(players.begin(), players.end(), c.args[0]) == players.end()) {
        why = "autoplay takes seconds or \"off\"";
        for (size_t i = 0; i < players.size(); ++i)
            why += (i == 0 ? " or a player: " : ", ") + players[i];
        return false;
    }
    return true;
}

}  // namespace

bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptCommand>& out,
                 std::string& error, const std::vector<std::string>& players) {
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string at;
        if (!(words >> at)) continue;
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(lineNo) + ": " + why + " (line: \"" + raw + "\")";
            return false;
        };
        ScriptCommand c;
        c.line = lineNo;
        std::string time;
        if (at != "at" || !(words >> time) || !isNumber(time))
            return fail("expected \"at T COMMAND\"");
        c.at = std::stod(time);
        if (c.at < last) return fail("lines must be in time order");
        last = c.at;
        if (!(words >> c.name)) return fail("missing command");
        auto shape = shapes().find(c.name);
        if (shape == shapes().end()) return fail("unknown command \"" + c.name + "\"");
        for (std::string a; words >> a;) c.args.push_back(a);
        if (c.args.size() < shape->second.minArgs || c.args.size() > shape->second.maxArgs)
            return fail(std::string("usage: at T ") + shape->second.usage);
        std::string why;
        if (!checkArgs(c, players, why)) return fail(why);
        out.push_back(c);
    }
    return true;
}

}  // namespace engine

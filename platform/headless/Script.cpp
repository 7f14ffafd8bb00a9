#include "platform/headless/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Longest simulated run a script may ask for: about eleven days.
constexpr double kMaxSeconds = 1e6;
// Far outside the 480x800 canvas, yet small enough for any coordinate type.
constexpr double kMaxCoordinate = 1e5;
constexpr double kMaxCell = 1000;

struct Range {
    double min, max;
    bool whole;
};

// A finite number inside `range`; otherwise `why` says what was wanted.
bool number(const std::string& s, Range range, double& out, std::string& why) {
    std::istringstream in(s);
    in >> out;
    const bool parsed = !in.fail() && in.eof() && std::isfinite(out);
    if (parsed && out >= range.min && out <= range.max && (!range.whole || out == std::floor(out)))
        return true;
    char bounds[96];
    std::snprintf(bounds, sizeof bounds, "%s from %g to %g",
                  range.whole ? "a whole number" : "a number", range.min, range.max);
    why = "\"" + s + "\" is not " + bounds;
    return false;
}

bool isPlayer(const std::string& arg, const std::vector<std::string>& players) {
    for (const std::string& p : players) {
        if (arg == p) return true;
        const size_t open = p.size() >= 2 ? p.size() - 1 : 0;
        if (p.size() < 2 || p.compare(open - 1, 2, ":S") != 0 || arg.compare(0, open, p, 0, open))
            continue;
        double skill;
        std::string unused;
        if (number(arg.substr(open), {0, 1, false}, skill, unused)) return true;
    }
    return false;
}

bool checkArgs(const ScriptCommand& c, const std::vector<std::string>& players, std::string& why) {
    double unused;
    if (c.name == "tap") {
        for (auto& a : c.args)
            if (!number(a, {-kMaxCoordinate, kMaxCoordinate, false}, unused, why)) return false;
    }
    if (c.name == "tap-cell") {
        for (auto& a : c.args)
            if (!number(a, {0, kMaxCell, true}, unused, why)) return false;
    }
    if (c.name == "key" && c.args[0] != "back") return why = "the only key is \"back\"", false;
    if (c.name == "autoplay" && c.args[0] != "off" && !isPlayer(c.args[0], players) &&
        !number(c.args[0], {0, kMaxSeconds, false}, unused, why)) {
        std::string models;
        for (size_t i = 0; i < players.size(); ++i)
            models += (i == 0 ? " or a player: " : ", ") + players[i];
        return why = "autoplay takes seconds or \"off\"" + models + ": " + why, false;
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
        std::string time, why;
        if (at != "at" || !(words >> time) ||
            !number(time, {-HUGE_VAL, HUGE_VAL, false}, c.at, why))
            return fail("expected \"at T COMMAND\"");
        if (!number(time, {0, kMaxSeconds, false}, c.at, why)) return fail("time " + why);
        if (c.at < last) return fail("lines must be in time order");
        last = c.at;
        if (!(words >> c.name)) return fail("missing command");
        auto shape = shapes().find(c.name);
        if (shape == shapes().end()) return fail("unknown command \"" + c.name + "\"");
        for (std::string a; words >> a;) c.args.push_back(a);
        if (c.args.size() < shape->second.minArgs || c.args.size() > shape->second.maxArgs)
            return fail(std::string("usage: at T ") + shape->second.usage);
        if (!checkArgs(c, players, why)) return fail(why);
        out.push_back(c);
    }
    return true;
}

}  // namespace engine

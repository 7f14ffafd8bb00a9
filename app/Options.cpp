#include "app/Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <sstream>

#include "app/PlayerModels.h"

#include "platform/content/Resources.h"

namespace {

// The longest run --seconds may ask for: about eleven days of simulated time.
constexpr double kMaxSeconds = 1e6;

// A finite number and nothing after it (strtod also reads "nan" and "inf").
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

bool wholeNumber(const std::string& s, int min, int max, int& out) {
    double d;
    if (!toDouble(s, d) || d < min || d > max || d != static_cast<int>(d)) return false;
    out = static_cast<int>(d);
    return true;
}

// "1-60", "7", "1-3,10,20-22": levels in ascending order.
bool readLevels(Options& o, const std::string& v) {
    o.levels.clear();
    std::stringstream list(v);
    for (std::string part; std::getline(list, part, ',');) {
        char tail;
        int a = 0, b = 0, n = std::sscanf(part.c_str(), "%d-%d%c", &a, &b, &tail);
        if (n == 1 && part.find('-') == std::string::npos)
            b = a;
        else if (n != 2)
            return false;
        if (a < 1 || b < a || b > 100000 || (!o.levels.empty() && a <= o.levels.back()))
            return false;
        for (int level = a; level <= b; ++level) o.levels.push_back(level);
    }
    return !o.levels.empty();
}

using Setter = std::function<bool(Options&, const std::string&)>;

bool anything(const std::string&) {
    return true;
}
// An empty one would quietly mean the default (the real data folder, the current folder).
bool notEmpty(const std::string& v) {
    return !v.empty();
}
bool serverAddress(const std::string& v) {
    return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
}
bool playerModel(const std::string& v) {
    return player_models::find(v).has_value();
}
bool clockText(const std::string& v) {
    long long epoch;
    return parseClock(v, epoch);
}

// Keeps the value as it is given, once `valid` takes it (a bad one is kept too, for the message).
Setter text(std::string Options::*field, bool (*valid)(const std::string&) = anything) {
    return [field, valid](Options& o, const std::string& v) {
        o.*field = v;
        return valid(v);
    };
}

Setter whole(int Options::*field, int min, int max) {
    return [field, min, max](Options& o, const std::string& v) {
        return wholeNumber(v, min, max, o.*field);
    };
}

bool readSeed(Options& o, const std::string& v) {
    double d;
    if (!toDouble(v, d) || d < 0 || d > 4294967295.0 || d != static_cast<unsigned>(d)) return false;
    o.seed = static_cast<unsigned>(d);
    return true;
}

bool readSeconds(Options& o, const std::string& v) {
    double d;
    if (!toDouble(v, d) || d < 0 || d > kMaxSeconds) return false;
    o.seconds = d;
    return true;
}

bool readGalleryScale(Options& o, const std::string& v) {
    double d;
    if (!toDouble(v, d) || d <= 0 || d > 8) return false;
    o.galleryScale = static_cast<float>(d);
    return true;
}

// "casual,expert": player models, each known.
bool readBots(Options& o, const std::string& v) {
    o.bots.clear();
    std::stringstream list(v);
    for (std::string name; std::getline(list, name, ',');) {
        if (!playerModel(name)) return false;
        o.bots.push_back(name);
    }
    return !o.bots.empty();
}

const std::map<std::string, Setter>& valued() {
    static const std::map<std::string, Setter> flags = {
        {"--data-dir", text(&Options::dataDir, notEmpty)},
        {"--seed", readSeed},
        {"--fps",
         [](Options& o, const std::string& v) {
             return toDouble(v, o.fps) && o.fps >= 1 && o.fps <= 1000;
         }},
        {"--clock", text(&Options::clock, clockText)},
        {"--script", text(&Options::script)},
        {"--seconds", readSeconds},
        {"--log", text(&Options::logFile)},
        {"--scene", text(&Options::scene, engine::Resources::safeName)},
        {"--level-def", text(&Options::levelDef)},
        {"--gallery", text(&Options::gallery)},
        {"--gallery-scale", readGalleryScale},
        {"--bot", text(&Options::bot, playerModel)},
        {"--replay-out", text(&Options::replayOut, notEmpty)},
        {"--server", text(&Options::server, serverAddress)},
        {"--levels", readLevels},
        {"--runs", whole(&Options::runs, 1, 1000000)},
        {"--players", whole(&Options::players, 1, 10000)},
        {"--jobs", whole(&Options::jobs, 1, 1024)},
        {"--bots", readBots},
        {"--out", text(&Options::out, notEmpty)},
        {"--resolution",
         [](Options& o, const std::string& v) { return parseResolution(v, o.width, o.height); }},
        {"--content", text(&Options::contentDir)},
    };
    return flags;
}

// The flags that take no value.
const std::map<std::string, bool Options::*>& switches() {
    static const std::map<std::string, bool Options::*> flags = {
        {"--headless", &Options::headless},
        {"--simulate", &Options::simulate},
        {"--population", &Options::population},
        {"--help", &Options::help},
        {"-h", &Options::help},
        {"--version", &Options::version},
    };
    return flags;
}

// Flags that each read well but do not go together.
bool consistent(const Options& o, std::string& error) {
    if (o.population && !o.simulate) {
        error = "--population is a way to --simulate";
        return false;
    }
    // The simulator plays its own levels with its own players.
    if (o.simulate && (o.seconds || !o.script.empty() || !o.levelDef.empty() || !o.bot.empty() ||
                       o.scene != "Map" || !o.replayOut.empty())) {
        error =
            "--simulate plays the map's levels itself: --seconds, --script, --scene, "
            "--level-def, --bot and --replay-out do not apply";
        return false;
    }
    return true;
}

}  // namespace

bool parseClock(const std::string& text, long long& epoch) {
    std::tm tm{};
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
        6)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > daysIn(y, mo) || h > 23 || mi > 59 || s > 59 || h < 0 ||
        mi < 0 || s < 0)
        return false;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    epoch = static_cast<long long>(timegm(&tm));
    return true;
}

bool parseResolution(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char tail;
    if (std::sscanf(text.c_str(), "%5dx%5d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (auto on = switches().find(flag); on != switches().end()) {
            out.*(on->second) = true;
            continue;
        }
        auto it = valued().find(flag);
        if (it == valued().end()) {
            error = "unknown option \"" + flag + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + flag + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (!it->second(out, value)) {
            error = "bad value \"" + value + "\" for " + flag;
            return false;
        }
    }
    return consistent(out, error);
}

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

const std::map<std::string, Setter>& valued() {
    static const std::map<std::string, Setter> flags = {
        {"--data-dir",
         [](Options& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();  // an empty one would quietly mean the real data folder
         }},
        {"--seed",
         [](Options& o, const std::string& v) {
             double d;
             if (!toDouble(v, d) || d < 0 || d > 4294967295.0 || d != static_cast<unsigned>(d))
                 return false;
             o.seed = static_cast<unsigned>(d);
             return true;
         }},
        {"--fps",
         [](Options& o, const std::string& v) {
             return toDouble(v, o.fps) && o.fps >= 1 && o.fps <= 1000;
         }},
        {"--clock",
         [](Options& o, const std::string& v) {
             long long e;
             o.clock = v;
             return parseClock(v, e);
         }},
        {"--script",
         [](Options& o, const std::string& v) {
             o.script = v;
             return true;
         }},
        {"--seconds",
         [](Options& o, const std::string& v) {
             double d;
             if (!toDouble(v, d) || d < 0 || d > kMaxSeconds) return false;
             o.seconds = d;
             return true;
         }},
        {"--log",
         [](Options& o, const std::string& v) {
             o.logFile = v;
             return true;
         }},
        {"--scene",
         [](Options& o, const std::string& v) {
             o.scene = v;
             return engine::Resources::safeName(v);
         }},
        {"--level-def",
         [](Options& o, const std::string& v) {
             o.levelDef = v;
             return true;
         }},
        {"--gallery",
         [](Options& o, const std::string& v) {
             o.gallery = v;
             return true;
         }},
        {"--gallery-scale",
         [](Options& o, const std::string& v) {
             double d;
             if (!toDouble(v, d) || d <= 0 || d > 8) return false;
             o.galleryScale = static_cast<float>(d);
             return true;
         }},
        {"--bot",
         [](Options& o, const std::string& v) {
             o.bot = v;
             return player_models::find(v).has_value();
         }},
        {"--replay-out",
         [](Options& o, const std::string& v) {
             o.replayOut = v;
             return !v.empty();
         }},
        {"--server",
         [](Options& o, const std::string& v) {
             o.server = v;
             return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
         }},
        {"--levels", readLevels},
        {"--runs",
         [](Options& o, const std::string& v) { return wholeNumber(v, 1, 1000000, o.runs); }},
        {"--players",
         [](Options& o, const std::string& v) { return wholeNumber(v, 1, 10000, o.players); }},
        {"--jobs",
         [](Options& o, const std::string& v) { return wholeNumber(v, 1, 1024, o.jobs); }},
        {"--bots",
         [](Options& o, const std::string& v) {
             o.bots.clear();
             std::stringstream list(v);
             for (std::string name; std::getline(list, name, ',');) {
                 if (!player_models::find(name)) return false;
                 o.bots.push_back(name);
             }
             return !o.bots.empty();
         }},
        {"--out",
         [](Options& o, const std::string& v) {
             o.out = v;
             return !v.empty();
         }},
        {"--resolution",
         [](Options& o, const std::string& v) { return parseResolution(v, o.width, o.height); }},
        {"--content",
         [](Options& o, const std::string& v) {
             o.contentDir = v;
             return true;
         }},
    };
    return flags;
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
        std::string flag = argv[i];
        if (flag == "--headless") {
            out.headless = true;
            continue;
        }
        if (flag == "--simulate") {
            out.simulate = true;
            continue;
        }
        if (flag == "--population") {
            out.population = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            out.help = true;
            continue;
        }
        if (flag == "--version") {
            out.version = true;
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
        std::string value = argv[++i];
        if (!it->second(out, value)) {
            error = "bad value \"" + value + "\" for " + flag;
            return false;
        }
    }
    if (out.population && !out.simulate) {
        error = "--population is a way to --simulate";
        return false;
    }
    // The simulator plays its own levels with its own players.
    if (out.simulate && (out.seconds || !out.script.empty() || !out.levelDef.empty() ||
                         !out.bot.empty() || out.scene != "Map" || !out.replayOut.empty())) {
        error =
            "--simulate plays the map's levels itself: --seconds, --script, --scene, "
            "--level-def, --bot and --replay-out do not apply";
        return false;
    }
    return true;
}

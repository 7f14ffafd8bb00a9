/*
 * Turns the command line into a ServerOptions. parseServerOptions walks the arguments once:
 * switches set a bool, and other flags are looked up in a table whose setter converts,
 * range-checks and stores the value that follows. A setter returning false stops the parse with an
 * error naming the flag and value. Fields may already have been written by then, so `out` is
 * meaningful only after a true return.
 */
#include "server/ServerOptions.h"

#include <functional>
#include <map>

namespace {

// Digits only, so a sign or a space is refused. Nine digits at most keep the value within
// 999999999, which fits an int, so stoi can't throw. `out` is written even when the range check
// then fails.
bool whole(const std::string& v, int min, int max, int& out) {
    if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(v);
    return out >= min && out <= max;
}

bool listenAt(const std::string& v, ServerOptions& o) {
    // The last colon splits, so a host may contain colons itself: "[::1]:8080" gives host "[::1]"
    // and port 8080. ":8080" is refused for its missing host, and "localhost:" by whole() for its
    // empty port.
    const size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    o.host = v.substr(0, colon);
    return whole(v.substr(colon + 1), 0, 65535, o.port);
}

using Setter = std::function<bool(ServerOptions&, const std::string&)>;
// Flags that take a value, each with its setter; a new one needs only an entry here and a line in
// serverUsage().
const std::map<std::string, Setter>& valued() {
    static const std::map<std::string, Setter> flags = {
        {"--listen", [](ServerOptions& o, const std::string& v) { return listenAt(v, o); }},
        {"--db", [](ServerOptions& o, const std::string& v) { return !(o.db = v).empty(); }},
        {"--site", [](ServerOptions& o, const std::string& v) { return !(o.site = v).empty(); }},
        {"--content",
         [](ServerOptions& o, const std::string& v) { return !(o.contentDir = v).empty(); }},
        {"--workers",
         [](ServerOptions& o, const std::string& v) { return whole(v, 1, 1024, o.workers); }},
        {"--cpu",
         [](ServerOptions& o, const std::string& v) {
             char* end = nullptr;
             o.cpuSeconds = std::strtod(v.c_str(), &end);
             // strtod stops at the first character it can't use, so "2s" leaves `end` on the "s"
             // and is refused. An empty value reads as 0 and fails the lower bound; "nan" fails
             // both comparisons.
             return end && !*end && o.cpuSeconds >= 0.005 && o.cpuSeconds <= 60;
         }},
        {"--checks",
         [](ServerOptions& o, const std::string& v) {
             // Any other word stores false as well, but the return below rejects it.
             o.processes = v == "processes";
             return v == "processes" || v == "threads";
         }},
        {"--signups-per-hour",
         [](ServerOptions& o, const std::string& v) {
             return whole(v, 1, 1000000, o.limits.signupsPerHour);
         }},
        {"--runs-per-minute",
         [](ServerOptions& o, const std::string& v) {
             return whole(v, 1, 1000000, o.limits.runsPerMinute);
         }},
        {"--requests-per-minute",
         [](ServerOptions& o, const std::string& v) {
             return whole(v, 1, 100000000, o.limits.requestsPerMinute);
         }},
    };
    return flags;
}

}  // namespace

// The defaults in this text are typed by hand: a change to cpuSeconds in ServerOptions, for
// instance, must be repeated here.
const char* serverUsage() {
    return "usage: fruitcascade-server --listen HOST:PORT --db FILE.sqlite|postgresql://...\n"
           "                          [--site DIR] [--next-free-port] [--content DIR]\n"
           "                          [--workers N] [--cpu SECONDS] [--checks threads|processes]\n"
           "                          [--signups-per-hour N]\n"
           "                          [--runs-per-minute N] [--requests-per-minute N]\n"
           "  --listen HOST:PORT     where to take connections (port 0: any free one)\n"
           "  --db WHERE             an SQLite file (made when missing) or a PostgreSQL address\n"
           "  --site DIR             also serve the web build's site from DIR\n"
           "  --next-free-port       a busy port: take the next free one (and say so)\n"
           "  --content DIR          the game's content (default: beside the program)\n"
           "  --workers N            runs checked at once (default: one a core)\n"
           "  --cpu SECONDS          CPU time a run's check may take (default 2)\n"
           "  --checks MODE          threads (default: a fresh game engine a run) or processes\n"
           "                         (a worker process a run: isolated, the kernel holds the "
           "budget)\n"
           "  --signups-per-hour N   new players an address may make (default 30)\n"
           "  --runs-per-minute N    runs a player may send (default 30)\n"
           "  --requests-per-minute N  requests an address may make of one instance (default "
           "1200)\n";
}

// Starts at 1 because argv[0] is the program. A flag given twice keeps its last value.
bool parseServerOptions(int argc, char** argv, ServerOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--verify" || flag == "--next-free-port" || flag == "--help") {
            (flag == "--verify" ? out.verify
             : flag == "--help" ? out.help
                                : out.nextFreePort) = true;
            continue;
        }
        auto it = valued().find(flag);
        if (it == valued().end()) return error = "unknown option \"" + flag + "\"", false;
        if (i + 1 >= argc) return error = "option " + flag + " needs a value", false;
        // Takes the next argument whatever it looks like: "--db --help" sets the database to
        // "--help".
        const std::string value = argv[++i];
        if (!it->second(out, value))
            return error = "bad value \"" + value + "\" for " + flag, false;
    }
    // Checked after the loop, so the flags may come in any order. The port is still -1 if --listen
    // was absent, while an explicit 0 passes. The worker and help modes need neither option.
    if (!out.verify && !out.help && (out.db.empty() || out.port < 0))
        return error = "--listen and --db are needed", false;
    return true;
}

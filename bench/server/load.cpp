// A bounded load test of fruitcascade-server on loopback: a fixed number of recorded runs,
// clients and requests, then it stops. Prints the CPU a run's check takes (so the checks a
// core does in a second), submissions and board reads a second, and their p50/p99 latency,
// each as the median and the range of --repeat rounds.
//
// Usage: fc_server_load --server BIN --game BIN [--runs 16] [--clients 8] [--reads 500]
//                       [--board 100000] [--repeat 3] [--checks threads|processes]
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
const char* const kLevel1 =
    R"({"Level":1,"MissionType":"SCORE","TargetScore":1670,"TimePlay":55,"Stars":[2350,2770]})";

// The server and game paths have no default, and parse refuses a command line without them. runs
// is a total shared out among the clients, while reads is a count for each client.
struct Settings {
    std::string server, game;
    std::string checks = "threads";  // the server's --checks
    int runs = 16, clients = 8, reads = 500, board = 100000, repeat = 3;
};

// Reads in binary so a recording's bytes stay unchanged. A file that cannot be opened gives an
// empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorts its own copy. An even count gives the upper of the two middle values: {1, 2, 3, 4} gives
// 3. No values give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
// Picks a measured value without interpolating. With 16 samples, p = 0.99 gives index 15, the
// largest, and p = 0.5 gives index 8. The min keeps p = 1 inside the vector.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

// rounds must not be empty, since the minimum and maximum are dereferenced. main keeps to this
// because parse raises --runs and --repeat to at least 1.
void report(const char* what, const std::vector<double>& rounds, const char* unit) {
    std::printf("%-34s %10.1f %s  (min %.1f, max %.1f, %zu rounds)\n", what, median(rounds), unit,
                *std::min_element(rounds.begin(), rounds.end()),
                *std::max_element(rounds.begin(), rounds.end()), rounds.size());
}

// Plays the runs one after another, each with its own seed from 100 up, and keeps the recordings
// in memory, so checkCpu and every round work on the same bytes.
std::vector<std::string> recordRuns(const Settings& s, const fs::path& work) {
    std::vector<std::string> runs;
    for (int i = 0; i < s.runs; ++i) {
        const std::string out = (work / ("run" + std::to_string(i) + ".fcr")).string();
        const std::string cmd = s.game + " --headless --data-dir " + (work / "game").string() +
                                " --seed " + std::to_string(100 + i) +
                                " --scene MainGame --bot expert --level-def '" + kLevel1 +
                                "' --replay-out " + out + " 2>/dev/null";
        if (std::system(cmd.c_str()) != 0)
            throw std::runtime_error("the game did not record a run");
        runs.push_back(slurp(out));
    }
    return runs;
}

// The CPU (user + system) one check of `replay` takes in the server's worker, in seconds.
double checkCpu(const Settings& s, const fs::path& work, const std::string& replay) {
    const fs::path in = work / "one.fcr";
    // The temporary stream closes at the end of this statement, so the whole replay is in the file
    // before the child opens it.
    std::ofstream(in, std::ios::binary) << replay;
    pid_t pid = fork();
    if (pid == 0) {
        // Redirected in the child only. Both redirections survive execl, so the worker gets the
        // replay as its standard input and its output is dropped.
        std::freopen(in.c_str(), "rb", stdin);
        std::freopen("/dev/null", "wb", stdout);
        execl(s.server.c_str(), s.server.c_str(), "--verify", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without flushing the stdio buffers copied
        // from the parent, which would print them twice.
        _exit(127);
    }
    int status = 0;
    rusage use{};
    // wait4 reports the usage of this one child, so the game processes run earlier are not
    // counted. The cost of starting the process is included.
    wait4(pid, &status, 0, &use);
    return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec +
           use.ru_stime.tv_usec / 1e6;
}

// A running server process. The constructor returns once the server has announced its port, so
// requests can follow at once, and the destructor stops it and waits. A copy would signal the same
// pid twice, so keep one object for each process.
struct Server {
    pid_t pid = 0;
    int port = 0;
    Server(const Settings& s, const std::string& db) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG,
                  SIGTERM);  // a load test stopped half-way takes its server along
            dup2(out[1], 1);
            // Port 0 lets the system choose a free port, which the server then prints. The very
            // high limits are there so that the load itself is not throttled.
            execl(s.server.c_str(), s.server.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
                  "--signups-per-hour", "1000000", "--runs-per-minute", "1000000",
                  "--requests-per-minute", "100000000", "--checks", s.checks.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its copy of the write end, or the read loop below would never see
        // the end of the pipe if the server exits before printing a full line.
        close(out[1]);
        std::string line;
        char ch;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        close(out[0]);
        // rfind with position 0 is a prefix test. Any other first line, or none, is reported as
        // the error.
        if (line.rfind("listening on http://127.0.0.1:", 0) != 0)
            throw std::runtime_error("server: " + line);
        port = std::stoi(line.substr(line.rfind(':') + 1));
    }
    ~Server() {
        kill(pid, SIGTERM);
        // Waiting makes sure the process has ended, and released the database, before the caller
        // goes on.
        waitpid(pid, nullptr, 0);
    }
};

// Fills the level-1 board with `n` players, as if they had played (straight into the file).
void fillBoard(const std::string& db, int n) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    // One transaction for all rows. Otherwise each insert would commit by itself, 300,000 commits
    // for the default board.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *p = nullptr, *b = nullptr, *best = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO players VALUES (?1, ?2, 'x', 0)", -1, &p, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO level_best VALUES (?1, 1, ?3, 1, ?4, ?1, '')", -1, &b,
                       nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO player_best VALUES (?1, 1, ?4)", -1, &best, nullptr);
    for (int i = 0; i < n; ++i) {
        char id[33];
        // 32 digits padded with zeros plus the terminator fill the 33 bytes, and each i gives a
        // different id.
        std::snprintf(id, sizeof id, "%032d", i);
        // All three statements get the same four values, though each uses only some of them. The
        // players insert has no ?3 or ?4, so those binds just return an error code and change
        // nothing.
        for (sqlite3_stmt* st : {p, b, best}) {
            sqlite3_bind_text(st, 1, id, -1, SQLITE_TRANSIENT);
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because this string is
            // gone after the statement.
            sqlite3_bind_text(st, 2, ("Filler " + std::to_string(i)).c_str(), -1, SQLITE_TRANSIENT);
            // Spreads the scores over 1150 to 9149 in a scattered order: player 0 gets 1150,
            // player 1 gets 9069, player 2 gets 8988.
            sqlite3_bind_int(st, 3, 1150 + (i * 7919) % 8000);
            sqlite3_bind_int(st, 4, i);
            sqlite3_step(st);
            // A statement must be reset before it can be bound and stepped again for the next
            // player.
            sqlite3_reset(st);
        }
    }
    // Finalized before the close, as sqlite3_close refuses a connection that still has open
    // statements.
    for (sqlite3_stmt* st : {p, b, best}) sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// `clients` threads each make `count` requests; the latencies in ms and the wall seconds.
template <class Request>
std::pair<std::vector<double>, double> hammer(int port, int clients, int count, Request request) {
    // One vector for each client, sized before the threads start, so latencies are stored without
    // a lock.
    std::vector<std::vector<double>> per(static_cast<size_t>(clients));
    const auto start = Clock::now();
    std::mutex failed;
    std::string failure;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(120, 0);
            for (int i = 0; i < count && !stop; ++i) {
                const auto t = Clock::now();
                // An exception leaving a thread would end the program. It is kept as text, tells
                // the other clients to stop before their next request, and is thrown again on the
                // calling thread after the joins.
                try {
                    request(http, c, i);
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> lock(failed);
                    failure = e.what();
                    stop = true;
                }
                per[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t).count());
            }
        });
    for (auto& t : threads) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    std::vector<double> all;
    for (auto& v : per) all.insert(all.end(), v.begin(), v.end());
    return {all, std::chrono::duration<double>(Clock::now() - start).count()};
}

// The CPU seconds `pid` and its waited-for children (the check workers) have used.
double processCpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from after the last one. f[0] is then the state, the third field of the line.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> f((std::istream_iterator<std::string>(fields)), {});
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    // User and system time of the process, then the same two for its waited-for children, in clock
    // ticks: 250 ticks at 100 a second are 2.5 s.
    return (std::stod(f.at(11)) + std::stod(f.at(12)) + std::stod(f.at(13)) + std::stod(f.at(14))) /
           ticks;
}

// CPU and latencies are in milliseconds. round fills this by position, so the order of the members
// must match its return statement.
struct Round {
    double cpuPerRun;
    double submitsPerSecond, submitP50, submitP99, readsPerSecond, readP50, readP99;
};

// Measures one round on a database of its own. The first server stops at the end of its block, so
// fillBoard writes while no server has the file open, and a second server then serves the filled
// board.
Round round(const Settings& s, const fs::path& work, const std::vector<std::string>& runs, int n) {
    const std::string db = (work / ("board" + std::to_string(n) + ".sqlite")).string();
    { Server first(s, db); }  // makes the schema
    fillBoard(db, s.board);
    Server server(s, db);
    std::vector<std::string> tokens;
    httplib::Client http("127.0.0.1", server.port);
    // One player for each run, signed up before the CPU reading so that sign-ups are not charged
    // to the checks.
    for (size_t i = 0; i < runs.size(); ++i) {
        auto res = http.Post("/v1/players", R"({"name":"Load"})", "application/json");
        if (!res || res->status != 201) throw std::runtime_error("no sign-up");
        tokens.push_back(nlohmann::json::parse(res->body)["token"]);
    }
    // Rounds down: 16 runs and 8 clients give 2 each, while 17 runs leave one unsent. parse
    // requires at least as many runs as clients, so this is never 0.
    const int each = static_cast<int>(runs.size()) / s.clients;
    const double cpuBefore = processCpu(server.pid);
    auto [submits, submitWall] =
        hammer(server.port, s.clients, each, [&](httplib::Client& c, int client, int i) {
            // Each client has its own block of runs, so none is sent twice: with 2 each, client 3
            // sends runs 6 and 7.
            const size_t k = static_cast<size_t>(client * each + i);
            auto res = c.Post("/v1/runs", {{"Authorization", "Bearer " + tokens[k]}}, runs[k],
                              "application/octet-stream");
            if (!res || res->status != 201)
                throw std::runtime_error("a run was not accepted: " +
                                         (res ? res->body : std::string("no answer")));
        });
    // Divided by the runs actually sent. Whatever else the server does during the submissions is
    // included.
    const double cpuPerRun =
        (processCpu(server.pid) - cpuBefore) * 1000 / static_cast<double>(submits.size());
    auto [reads, readWall] =
        hammer(server.port, s.clients, s.reads, [&](httplib::Client& c, int client, int) {
            // Each client reads as the player of its own number, which exists because there are at
            // least as many runs as clients.
            auto res = c.Get("/v1/boards/levels/1",
                             {{"Authorization", "Bearer " + tokens[static_cast<size_t>(client)]}});
            if (!res || res->status != 200) throw std::runtime_error("a board read failed");
        });
    return {cpuPerRun,
            submits.size() / submitWall,
            percentile(submits, 0.5),
            percentile(submits, 0.99),
            reads.size() / readWall,
            percentile(reads, 0.5),
            percentile(reads, 0.99)};
}

// Reads flags in pairs with their values and fails on an unknown one. Numbers go straight into s
// through the map's pointers and are raised to at least 1.
bool parse(int argc, char** argv, Settings& s) {
    std::map<std::string, int*> numbers = {{"--runs", &s.runs},
                                           {"--clients", &s.clients},
                                           {"--reads", &s.reads},
                                           {"--board", &s.board},
                                           {"--repeat", &s.repeat}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--server")
            s.server = value;
        else if (flag == "--game")
            s.game = value;
        else if (flag == "--checks")
            s.checks = value;
        else if (numbers.count(flag))
            *numbers[flag] = std::max(1, std::stoi(value));
        else
            return false;
    }
    return !s.server.empty() && !s.game.empty() && s.runs >= s.clients;
}

}  // namespace

// Exits with 0 when all rounds are done, 1 when a step fails and 2 for a bad command line.
int main(int argc, char** argv) {
    Settings s;
    if (!parse(argc, argv, s)) {
        std::cerr
            << "usage: fc_server_load --server BIN --game BIN [--runs N] [--clients N] [--reads N] "
               "[--board N] [--repeat N] [--checks threads|processes]\n";
        return 2;
    }
    // The process id in the name keeps two load tests running at once out of each other's files.
    const fs::path work = fs::temp_directory_path() / ("fc-load-" + std::to_string(getpid()));
    fs::create_directories(work);
    try {
        const auto runs = recordRuns(s, work);
        std::vector<double> cpu;
        for (const auto& r : runs) cpu.push_back(checkCpu(s, work, r) * 1000);
        std::vector<double> perCore;
        // A check of 250 ms means 4 checks a second on one core.
        for (double ms : cpu) perCore.push_back(1000 / ms);
        std::printf(
            "%d runs (60-s level 1, expert bot), %d clients, %d board reads each, a board of %d "
            "players, "
            "%u cores\n",
            s.runs, s.clients, s.reads, s.board, std::thread::hardware_concurrency());
        report("CPU per check (worker process)", cpu, "ms");
        report("checks per second per core", perCore, "/s");
        std::vector<double> cpr, sps, sp50, sp99, rps, rp50, rp99;
        for (int n = 0; n < s.repeat; ++n) {
            Round r = round(s, work, runs, n);
            cpr.push_back(r.cpuPerRun);
            sps.push_back(r.submitsPerSecond), sp50.push_back(r.submitP50),
                sp99.push_back(r.submitP99);
            rps.push_back(r.readsPerSecond), rp50.push_back(r.readP50), rp99.push_back(r.readP99);
        }
        report("server CPU per accepted run", cpr, "ms");
        report("runs submitted and checked", sps, "/s");
        report("  latency p50", sp50, "ms");
        report("  latency p99", sp99, "ms");
        report("board reads (level board + rank)", rps, "/s");
        report("  latency p50", rp50, "ms");
        report("  latency p99", rp99, "ms");
    } catch (const std::exception& e) {
        std::cerr << "fc_server_load: " << e.what() << '\n';
        // The server of a failed round has already been stopped as the exception left round, so
        // its database can be deleted here.
        fs::remove_all(work);
        return 1;
    }
    fs::remove_all(work);
    return 0;
}

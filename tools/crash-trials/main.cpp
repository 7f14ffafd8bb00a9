// Crash trials: plays a headless script and kills the game with SIGKILL, at random moments and
// just before the K-th write or sync of its store (through the preloaded shim), then restarts
// it on the same folder and checks that the store opens, that nothing went backwards, that the
// invariants hold, and that the killed run left a state that a run without a kill passes
// through. Exit code 1 when any trial finds a bad state.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using State = std::map<std::string, long long>;
using Clock = std::chrono::steady_clock;

// POSIX leaves this declaration to the program. The spawn helper copies the list into each child's
// environment and never changes it, so the worker threads can read it at once.
extern char** environ;

namespace {

// The command line fills this in and main makes the paths absolute before any worker starts; after
// that all workers share it read-only. Trials are numbered through both kinds: with the defaults,
// 0 to 49 are killed at a random moment and 50 to 99 at an I/O call.
struct Config {
    std::string game, shim, script, work;
    int random = 50, io = 50, jobs = 4;
    unsigned seed = 1;
};

constexpr int kShownProblems = 20;  // the rest are counted

// The reference run and the trials get the same arguments, because a killed store must equal one
// of the reference's states exactly. A different seed or clock in one of them could give states
// the other never has.
const char* kGameArgs[] = {"--headless",         "--seed", "7", "--fps", "30", "--clock",
                           "2026-12-23T10:00:00"};

std::string describe(const State& s) {
    std::string out = "{";
    for (auto& [k, v] : s) out += (out.size() > 1 ? ", " : "") + k + "=" + std::to_string(v);
    return out + "}";
}

// The store's entries; empty when there is no file yet. Opening it read-write lets SQLite roll
// back a journal left by the kill, as the game itself would.
bool readStore(const std::string& path, State& out, std::string& error) {
    // A missing file leaves this empty, which is a legal state: the reference adds an empty state
    // for a kill that comes before the store exists.
    out.clear();
    if (!fs::exists(path)) return true;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the check cannot make a store itself. SQLite normally hands back
    // a handle even when opening fails, so the message is taken from it and it still has to be
    // closed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    // A database that has no prefs table yet is read as the empty state, not as an error, since
    // the kill may come before the table is committed.
    bool hasTable = false;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", -1,
                                &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) hasTable = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK && hasTable) {
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            // The loop ends on the first result that is not a row. SQLITE_DONE means all rows were
            // read and becomes SQLITE_OK below; another code stays in rc and makes the read fail,
            // and then the callers ignore the rows gathered so far.
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    sqlite3_column_int64(stmt, 1);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
    }
    // The message belongs to the connection, so it is copied before the close.
    if (rc != SQLITE_OK) error = std::string("cannot read: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Gold is never negative; a completed level has its high score and the best level covers it.
// A level's results land together, so a high score or a best level also has its completion.
std::string brokenInvariant(const State& s) {
    if (s.count("Gold") && s.at("Gold") < 0) return "negative gold";
    for (auto& [key, value] : s) {
        // rfind with position 0 tests for a prefix. HIGH3 gives the suffix 3, so LEVEL3 must
        // exist; the LEVEL branch below makes the same check the other way round.
        if (key.rfind("HIGH", 0) == 0 && !s.count("LEVEL" + key.substr(4)))
            return key + " without LEVEL" + key.substr(4);
        if (key.rfind("LEVEL", 0) != 0) continue;
        const std::string n = key.substr(5);
        if (!s.count("HIGH" + n)) return key + " without HIGH" + n;
        // The suffix is compared as a number, so LEVEL10 needs a BEST of at least 10; compared as
        // text, 10 would sort before 9. The suffix must therefore be numeric.
        if (!s.count("BEST") || s.at("BEST") < std::stoll(n)) return key + " beyond BEST";
    }
    // Together with the loop this makes BEST the highest completed level. LEVEL1 and LEVEL3 with
    // BEST 3 pass, as gaps are not checked; BEST 4 without LEVEL4 does not.
    if (s.count("BEST") && !s.count("LEVEL" + std::to_string(s.at("BEST"))))
        return "BEST " + std::to_string(s.at("BEST")) + " without its LEVEL";
    return "";
}

struct Spawned {
    pid_t pid = -1;
};

// Starts the game and returns at once; the caller passes the pid to finish, which waits for it.
// The extra arguments follow the fixed ones and the data folder.
Spawned spawn(const Config& c, const std::string& dataDir, const std::vector<std::string>& extra,
              const std::vector<std::string>& env, const std::string& errFile) {
    std::vector<std::string> args = {c.game};
    args.insert(args.end(), std::begin(kGameArgs), std::end(kGameArgs));
    args.insert(args.end(), {"--data-dir", dataDir});
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete before this loop: a later
    // insertion could move the strings and leave dangling pointers. The same holds for envs and
    // envp.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // This run's variables go before the inherited ones, so a lookup that stops at the first
    // match, as glibc's getenv does, finds this run's value.
    std::vector<std::string> envs(env);
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Spawned s;
    // posix_spawn returns an error number and does not search PATH, so the game must be given as a
    // path. After a failure the pid is unspecified, hence the reset.
    if (posix_spawn(&s.pid, c.game.c_str(), &files, nullptr, argv.data(), envp.data()) != 0)
        s.pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return s;
}

// Waits for the game; with a deadline, kills it there. Gives the wait status.
int finish(pid_t pid, std::chrono::microseconds killAfter = std::chrono::microseconds::max()) {
    const auto start = Clock::now();
    int status = 0;
    // Without a deadline waitpid blocks and the body never runs. With one, WNOHANG gives 0 while
    // the game is alive, so the loop polls; a game that ends before its deadline keeps its own
    // exit status.
    while (waitpid(pid, &status, killAfter == std::chrono::microseconds::max() ? 0 : WNOHANG) ==
           0) {
        if (Clock::now() - start >= killAfter) {
            kill(pid, SIGKILL);
            // This wait reaps the child and makes sure it is gone before the caller opens the
            // store it was writing.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return status;
}

std::string readText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Built once before the workers start and only read afterwards. The states are what a killed store
// may contain, ioCalls bounds the kill points, and seconds scales the random moments.
struct Reference {
    std::set<State> states;
    long ioCalls = 0;
    double seconds = 0;
};

bool makeReference(const Config& c, Reference& ref) {
    const fs::path dir = fs::path(c.work) / "reference";
    // Snapshots left from an earlier run would count as legal states. The snapshot folder has to
    // exist beforehand, because the shim only opens files in it.
    fs::remove_all(dir);
    fs::create_directories(dir / "snapshots");
    const std::string data = (dir / "data").string();
    const auto start = Clock::now();
    // The snapshots and the count file lie beside the data folder, not in it, so writing them does
    // not add to the count of store calls.
    auto run = spawn(c, data, {"--script", c.script},
                     {"LD_PRELOAD=" + c.shim, "FC_TRIAL_DIR=" + data,
                      "FC_TRIAL_SNAPSHOTS=" + (dir / "snapshots").string(),
                      "FC_TRIAL_COUNT=" + (dir / "count").string()},
                     (dir / "stderr").string());
    const int status = finish(run.pid);
    ref.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "crash-trials: the run without a kill failed:\n%s",
                     readText((dir / "stderr").string()).c_str());
        return false;
    }
    // The shim writes this file from a destructor, so it exists only after a normal exit, which
    // has been checked above. A missing file reads as 0.
    ref.ioCalls = std::atol(readText((dir / "count").string()).c_str());
    ref.states.insert(State{});
    std::vector<fs::path> snaps;
    for (auto& e : fs::directory_iterator(dir / "snapshots")) snaps.push_back(e.path());
    // The store as the run left it is added too, so the end state is legal even if no journal
    // deletion recorded it.
    snaps.push_back(data + "/progress.sqlite");
    for (auto& p : snaps) {
        State s;
        std::string error;
        if (!readStore(p.string(), s, error)) {
            std::fprintf(stderr, "crash-trials: snapshot %s: %s\n", p.c_str(), error.c_str());
            return false;
        }
        if (auto broken = brokenInvariant(s); !broken.empty()) {
            std::fprintf(stderr,
                         "crash-trials: the run without a kill passes through a bad state "
                         "(%s): %s\n",
                         broken.c_str(), describe(s).c_str());
            return false;
        }
        // Commits that leave the same contents collapse into one state here, so there can be fewer
        // states than snapshots.
        ref.states.insert(s);
    }
    // At least one call is required: trial takes a remainder by this number when it picks the kill
    // point.
    return ref.ioCalls > 0;
}

// One trial; empty when all is well, else what was wrong.
std::string trial(const Config& c, const Reference& ref, int index, std::mt19937& random) {
    // The folder carries the trial's index, so parallel trials never share a store.
    const fs::path dir = fs::path(c.work) / ("trial-" + std::to_string(index));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = (dir / "data").string(), store = data + "/progress.sqlite";
    std::vector<std::string> env = {"LD_PRELOAD=" + c.shim, "FC_TRIAL_DIR=" + data};
    std::string how;
    std::chrono::microseconds after = std::chrono::microseconds::max();
    if (index < c.random) {
        // The moment may lie up to a tenth past the reference time: for a run of 20 s, anywhere
        // from 0 to 22 s. When the game finishes first, its final store is checked in the same
        // way.
        std::uniform_real_distribution<double> moment(0, ref.seconds * 1.1);
        after = std::chrono::microseconds(static_cast<long long>(moment(random) * 1e6));
        how = "killed after " + std::to_string(after.count() / 1000) + " ms";
    } else {
        // Every call in turn when there are trials enough, else spread evenly over the run.
        const long j = index - c.random, n = ref.ioCalls;
        // Both forms stay within 1 to n. With n = 30 and 50 trials, j = 29 gives call 30 and j =
        // 30 starts again at 1. With n = 120 and 50 trials, j = 0, 1 and 49 give calls 1, 3 and
        // 118; dividing before multiplying would stop at 99.
        const long k = c.io >= n ? 1 + j % n : 1 + j * n / c.io;
        env.push_back("FC_TRIAL_KILL_AT=" + std::to_string(k));
        how = "killed at I/O call " + std::to_string(k) + " of " + std::to_string(ref.ioCalls);
    }
    // The exit status is ignored, since the game is meant to die here; only the store it leaves is
    // judged. Trials with an I/O point have no deadline, as the shim does the killing.
    finish(spawn(c, data, {"--script", c.script}, env, (dir / "stderr").string()).pid, after);

    State killed, restarted;
    std::string error;
    if (!readStore(store, killed, error)) return how + ": the store left behind: " + error;
    // This finds half-applied results that break no invariant. If the reference goes from empty
    // straight to gold plus a completed level, a store with the gold alone is reported.
    if (!ref.states.count(killed))
        return how + ": a state no run passes through: " + describe(killed);
    if (auto broken = brokenInvariant(killed); !broken.empty()) return how + ": " + broken;

    const std::string restartErr = (dir / "restart-stderr").string();
    const int status =
        finish(spawn(c, data, {"--scene", "Map", "--seconds", "3.5"}, {}, restartErr).pid);
    const std::string log = readText(restartErr);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return how + ": the restart failed: " + log;
    // A clean exit is not enough, because the game can log a store problem and carry on. The
    // phrases are matched literally and must stay in step with the game's messages.
    for (const char* bad : {"is damaged", "cannot open", "could not save"})
        if (log.find(bad) != std::string::npos) return how + ": the restart logged: " + log;
    if (!readStore(store, restarted, error)) return how + ": after the restart: " + error;
    if (auto broken = brokenInvariant(restarted); !broken.empty())
        return how + ": after the restart: " + broken;
    // Gold must be unchanged, while other values may grow but not shrink or vanish: HIGH1 from 900
    // to 950 passes, Gold from 50 to 60 does not. Keys that are new after the restart are
    // accepted.
    for (auto& [key, value] : killed) {
        const bool gold = key == "Gold";
        auto now = restarted.find(key);
        if (now == restarted.end() || (gold ? now->second != value : now->second < value))
            return how + ": " + key + " went from " + std::to_string(value) + " to " +
                   (now == restarted.end() ? "nothing" : std::to_string(now->second));
    }
    // Reached only by a passing trial; a bad one returns earlier and keeps its store and logs for
    // inspection.
    fs::remove_all(dir);
    return "";
}

bool parse(int argc, char** argv, Config& c) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--game")
            c.game = value;
        else if (flag == "--shim")
            c.shim = value;
        else if (flag == "--script")
            c.script = value;
        else if (flag == "--work")
            c.work = value;
        else if (flag == "--random")
            c.random = std::atoi(value.c_str());
        else if (flag == "--io")
            c.io = std::atoi(value.c_str());
        else if (flag == "--jobs")
            c.jobs = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--seed")
            c.seed = static_cast<unsigned>(std::atoll(value.c_str()));
        else
            return false;
    }
    // Flags and values come in pairs, so argc is odd with the program name. A last flag without
    // its value is skipped by the loop and rejected here.
    return argc % 2 == 1 && !c.game.empty() && !c.shim.empty() && !c.script.empty() &&
           !c.work.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    if (!parse(argc, argv, c)) {
        std::fprintf(stderr,
                     "usage: fc_crash-trials --game BIN --shim LIB.so --script FILE --work DIR\n"
                     "                       [--random N] [--io N] [--jobs N] [--seed N]\n");
        return 2;
    }
    // The shim compares the data folder as text with the absolute paths it reads from
    // /proc/self/fd, so a relative work folder would match nothing.
    c.game = fs::absolute(c.game).string();
    c.shim = fs::absolute(c.shim).string();
    c.script = fs::absolute(c.script).string();
    c.work = fs::absolute(c.work).string();
    Reference ref;
    if (!makeReference(c, ref)) return 1;
    std::printf(
        "crash-trials: the run without a kill takes %.2f s, makes %ld store writes and "
        "syncs and passes through %zu states\n",
        ref.seconds, ref.ioCalls, ref.states.size());
    std::atomic<int> next{0}, bad{0};
    std::mutex out;
    std::vector<std::thread> workers;
    for (int w = 0; w < c.jobs; ++w)
        workers.emplace_back([&] {
            // The shared counter hands each index to exactly one worker, and a worker stops at the
            // first index past the end.
            for (int i; (i = next++) < c.random + c.io;) {
                // Seeding by trial index, not by thread, keeps the draws the same whatever the
                // number of jobs. Seed 1 and trial 7 give 100010; the multiplier keeps the ranges
                // of neighbouring seeds apart for up to 100003 trials.
                std::mt19937 random(c.seed * 100003u + static_cast<unsigned>(i));
                const std::string problem = trial(c, ref, i, random);
                if (problem.empty()) continue;
                std::lock_guard<std::mutex> lock(out);
                // The old value is compared, so problems 0 to 19 are printed and later ones only
                // counted.
                if (bad++ < kShownProblems) std::printf("trial %d: %s\n", i, problem.c_str());
            }
        });
    for (auto& w : workers) w.join();
    std::printf("crash-trials: %d random and %d I/O-point trials, %d bad\n", c.random, c.io,
                bad.load());
    return bad ? 1 : 0;
}

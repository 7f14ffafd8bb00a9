#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "HeadlessRun.h"
#include "platform/net/Http.h"
#include "platform/social/ServerSocial.h"

#ifdef FC_SERVER_BINARY

namespace {

using engine::social::BoardEntry;
using engine::social::ServerSocial;

// fruitcascade-server on a free loopback port with a fresh SQLite file, ended with SIGTERM.
struct LoopbackServer {
    pid_t pid = -1;
    std::string url;
    explicit LoopbackServer(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            execl(FC_SERVER_BINARY, FC_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", db.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* said = fdopen(out[0], "r");
        char line[256] = {};
        if (said && fgets(line, sizeof line, said)) {
            std::string l(line);
            const std::string prefix = "listening on ";
            if (l.rfind(prefix, 0) == 0)
                url = l.substr(prefix.size(), l.find('\n') - prefix.size());
        }
        if (said) fclose(said);
    }
    ~LoopbackServer() { stop(); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Level 1 as the map defines it (the server takes only the game's own levels).
std::string level1() {
    std::ifstream in(std::string(FC_CONTENT_DIR) + "/scenes/Map.json");
    const std::string map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = map.find("{\"Level\": 1,");
    const std::string row = map.substr(at, map.find('}', at) + 1 - at);
    nlohmann::json def = nlohmann::json::parse(row);
    def.erase("at");
    return "'" + def.dump() + "'";
}

// The client on an engine, against the real server, with the data folder of a real game that
// won level 1 (which keeps that run as its best).
class ServerClient : public EngineFixture {
  protected:
    ServerClient() : run("client"), server(run.path("board.sqlite")) {
        data = run.path("data");
        run.run(std::string("--seed 3 --scene MainGame --bot expert --level-def ") + level1() +
                " --replay-out " + run.path("won.fcr"));
        // The game keeps a won level's run as its best.
        EXPECT_TRUE(std::filesystem::exists(data + "/replays/level-1.fcr")) << run.errors;
    }
    ServerSocial& install() {
        return ServerSocial::Install(engine, server.url, data,
                                     engine::net::makeHttpClient([this](std::function<void()> w) {
                                         engine.post(std::move(w));
                                     }));
    }
    // Frames until `done` holds: the answers come from another process over loopback, so this
    // waits in real time, bounded.
    bool frameUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            frames(1);
            std::this_thread::yield();
        }
        return done();
    }
    int logged(const std::string& start) {
        int n = 0;
        for (const auto& l : engine.log().lines()) n += l.rfind(start, 0) == 0;
        return n;
    }
    std::string said(const std::string& start) {
        std::string lines;
        for (const auto& l : engine.log().lines())
            if (l.rfind(start, 0) == 0) lines += l + "\n";
        return lines;
    }
    std::vector<BoardEntry> board(ServerSocial& s, int level) {
        bool answered = false;
        std::vector<BoardEntry> rows;
        s.LoadBoard(level, [&](bool online, std::vector<BoardEntry> r) {
            answered = online;
            rows = std::move(r);
        });
        EXPECT_TRUE(frameUntil([&] { return answered; })) << "board " << level;
        return rows;
    }

    HeadlessRun run;
    LoopbackServer server;
    std::string data;
};

TEST_F(ServerClient, SignsInSendsTheKeptRunOnceAndFindsItselfOnBothBoards) {
    ASSERT_FALSE(server.url.empty()) << "the server did not start";
    ServerSocial& s = install();
    bool signedIn = false;
    s.Authenticate([&](bool ok) { signedIn = ok; });
    s.SetDisplayName(
        "HappyPeach7");  // kept while the sign-in is on its way, as a first prompt does
    ASSERT_TRUE(frameUntil([&] { return signedIn; }));

    s.ReportScore(1, "best", nullptr);
    ASSERT_TRUE(frameUntil([&] { return logged("leaderboard: run level-1.fcr answered") > 0; }));
    EXPECT_EQ(logged("leaderboard: run level-1.fcr answered 201"), 1) << said("leaderboard: run");

    for (int level : {1, 0}) {
        auto rows = board(s, level);
        ASSERT_EQ(rows.size(), 1u) << "board " << level;
        EXPECT_EQ(rows[0].name, "HappyPeach7");
        EXPECT_TRUE(rows[0].you);
        if (level == 0) {
            EXPECT_EQ(rows[0].score, 1);  // the best completed level
        } else {
            EXPECT_GT(rows[0].score, 1000);  // the verified points of the won level
        }
    }

    // A new game on this device: the same player, and the run is not sent again.
    ServerSocial& again = install();
    EXPECT_TRUE(again.authenticated());
    again.ReportScore(1, "best", nullptr);
    frames(3);
    auto rows = board(again, 1);
    EXPECT_EQ(logged("leaderboard: run level-1.fcr answered"), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].you);
}

TEST_F(ServerClient, AFirstSignInSendsTheRunsWonBeforeItAheadOfTheBoard) {
    ASSERT_FALSE(server.url.empty()) << "the server did not start";
    ServerSocial& s = install();
    bool signedIn = false;
    s.Authenticate([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(frameUntil([&] { return signedIn; }));
    auto rows = board(s, 1);  // asked with no report: the run went with the sign-in
    ASSERT_EQ(rows.size(), 1u) << said("leaderboard:");
    EXPECT_TRUE(rows[0].you);
    EXPECT_GT(rows[0].score, 1000);
    s.ReportScore(1, "best", nullptr);
    frames(3);
    EXPECT_EQ(board(s, 0).size(), 1u);
    EXPECT_EQ(logged("leaderboard: run level-1.fcr answered"), 1) << said("leaderboard: run");
}

TEST_F(ServerClient, WithNoServerThereTheSignInFailsAndTheBoardsAnswerOffline) {
    server.stop();
    ServerSocial& s = install();
    bool answered = false, ok = true;
    s.Authenticate([&](bool success) { answered = true, ok = success; });
    ASSERT_TRUE(frameUntil([&] { return answered; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(s.authenticated());
    bool boardAnswered = false, online = true;
    s.LoadBoard(0, [&](bool o, std::vector<BoardEntry>) { boardAnswered = true, online = o; });
    ASSERT_TRUE(frameUntil([&] { return boardAnswered; }));
    EXPECT_FALSE(online);
}

}  // namespace

#endif

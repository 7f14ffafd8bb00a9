#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/net/Http.h"
#include "platform/social/Social.h"

namespace engine::social {

// The social service as a client of the game's leaderboard server. Sign-in makes an anonymous
// player once and keeps its token in the data folder; the sign-in and each report send every kept
// best run (replays/*.fcr) the server has not taken yet, each once. Every answer arrives on the
// main thread; with no server or no network it behaves as a service that is not signed in.
class ServerSocial : public Behaviour, public SocialPlatform, public LocalUser {
  public:
    // `server` as "http://host:port"; the credentials and the sent runs live in `dataDir`.
    static ServerSocial& Install(Engine& engine, std::string server, std::string dataDir,
                                 std::unique_ptr<net::HttpClient> client);
    std::shared_ptr<SocialPlatform> asPlatform();

    LocalUser& localUser() override { return *this; }
    void Authenticate(std::function<void(bool success)> done) override;
    bool authenticated() const override { return !token_.empty(); }
    void ReportScore(int64_t score, const std::string& board,
                     std::function<void(bool success)> done) override;
    void LoadBoard(int level, const BoardDone& done) override;
    void SetDisplayName(const std::string& name) override;

    std::string credentialsFile() const { return dataDir_ + "/leaderboard.json"; }
    // Called after each save of the credentials file (a browser then makes it durable).
    void onSaved(std::function<void()> saved) { saved_ = std::move(saved); }

  private:
    void load();
    void save() const;
    void sendName();
    void sendKeptRuns();
    void sendRun(const std::string& file, const std::string& bytes);
    void send(net::Request request, net::HttpClient::Done done);
    net::Request to(const std::string& method, const std::string& path) const;

    Engine* engine_ = nullptr;
    std::string server_, dataDir_;
    std::unique_ptr<net::HttpClient> client_;
    std::string id_, token_, name_;
    std::set<std::string> sent_;     // the runs the server has, by their content's digest
    std::set<std::string> sending_;  // those on their way
    bool signingIn_ = false;
    std::function<void()> saved_;
};

}  // namespace engine::social

#include "platform/social/ServerSocial.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Engine.h"

namespace engine::social {

namespace {

using nlohmann::json;

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string digest(const std::string& bytes) {
    std::ostringstream hex;
    hex << std::hex << std::hash<std::string>{}(bytes) << "-" << bytes.size();
    return hex.str();
}

// The answer's JSON, or null when it is not JSON.
json parsed(const net::Response& r) {
    return json::parse(r.body, nullptr, false);
}

std::vector<BoardEntry> entriesOf(const json& board) {
    std::vector<BoardEntry> rows;
    const json& you = board.value("you", json());
    const int ownRank = you.is_object() ? you.value("rank", 0) : 0;
    for (const json& e : board.value("entries", json::array())) {
        if (!e.is_object()) continue;
        BoardEntry row{e.value("rank", 0), e.value("name", ""), e.value("score", int64_t{0})};
        row.you = ownRank > 0 && row.rank == ownRank;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

ServerSocial& ServerSocial::Install(Engine& engine, std::string server, std::string dataDir,
                                    std::unique_ptr<net::HttpClient> client) {
    GameObject& object = engine.CreateObject("ServerSocial");
    engine.DontDestroyOnLoad(object);
    ServerSocial& service = object.AddComponent<ServerSocial>();
    service.engine_ = &engine;
    service.server_ = std::move(server);
    service.dataDir_ = std::move(dataDir);
    service.client_ = std::move(client);
    service.load();
    Social::Use(engine, service.asPlatform());
    return service;
}

std::shared_ptr<SocialPlatform> ServerSocial::asPlatform() {
    return std::static_pointer_cast<ServerSocial>(shared_from_this());
}

void ServerSocial::Authenticate(std::function<void(bool success)> done) {
    if (authenticated() || signingIn_) {
        engine_->post([done = std::move(done), ok = authenticated()] {
            if (done) done(ok);
        });
        return;
    }
    signingIn_ = true;
    net::Request r = to("POST", "/v1/players");
    r.body = name_.empty() ? "{}" : json{{"name", name_}}.dump();
    send(std::move(r), [this, done = std::move(done)](const net::Response& answer) {
        signingIn_ = false;
        const json body = parsed(answer);
        if (answer.status == 201 && body.is_object()) {
            id_ = body.value("id", "");
            token_ = body.value("token", "");
            save();
            // A name chosen while the sign-in was on its way.
            if (!name_.empty() && body.value("name", "") != name_) sendName();
            // Runs won before the first sign-in go at once, ahead of the board it opens.
            sendKeptRuns();
        } else {
            engine_->log().write("leaderboard: sign-in failed (" + std::to_string(answer.status) +
                                 " " + answer.error + ")");
        }
        if (done) done(authenticated());
    });
}

void ServerSocial::ReportScore(int64_t score, const std::string& board,
                               std::function<void(bool success)> done) {
    (void)score;  // the server ranks the best level from the runs it has verified
    (void)board;
    sendKeptRuns();
    engine_->post([done = std::move(done), ok = authenticated()] {
        if (done) done(ok);
    });
}

void ServerSocial::sendKeptRuns() {
    std::error_code ec;
    const std::filesystem::path folder = dataDir_ + "/replays";
    if (authenticated() && std::filesystem::is_directory(folder, ec))
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".fcr")
                sendRun(entry.path().filename().string(), readAll(entry.path()));
}

void ServerSocial::sendRun(const std::string& file, const std::string& bytes) {
    const std::string key = digest(bytes);
    if (bytes.empty() || sent_.count(key) || sending_.count(key)) return;
    sending_.insert(key);
    net::Request r = to("POST", "/v1/runs");
    r.body = bytes;
    r.contentType = "application/octet-stream";
    send(std::move(r), [this, key, file](const net::Response& answer) {
        sending_.erase(key);
        // Taken, or refused for good: either way this run is not sent again. No answer, a
        // busy server or a rate limit: it goes with the next report.
        const bool final = answer.status >= 200 && answer.status < 500 && answer.status != 429 &&
                           answer.status != 401;
        engine_->log().write("leaderboard: run " + file + " answered " +
                             std::to_string(answer.status) + " " + answer.body + answer.error);
        if (!final) return;
        sent_.insert(key);
        save();
    });
}

void ServerSocial::LoadBoard(int level, const BoardDone& done) {
    const std::string path =
        level == 0 ? "/v1/boards/best" : "/v1/boards/levels/" + std::to_string(level);
    send(to("GET", path + "?limit=50"), [done](const net::Response& answer) {
        const json body = parsed(answer);
        if (answer.status != 200 || !body.is_object()) return done(false, {});
        done(true, entriesOf(body));
    });
}

void ServerSocial::SetDisplayName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    save();
    if (authenticated()) sendName();
}

void ServerSocial::sendName() {
    net::Request r = to("PATCH", "/v1/players/me");
    r.body = json{{"name", name_}}.dump();
    send(std::move(r), [this](const net::Response& answer) {
        if (answer.status != 200)
            engine_->log().write("leaderboard: the name was not changed (" +
                                 std::to_string(answer.status) + " " + answer.body + ")");
    });
}

void ServerSocial::send(net::Request request, net::HttpClient::Done done) {
    // The answer may come after this service is gone (a new game): then it is dropped.
    client_->send(std::move(request), [self = ref<ServerSocial>(),
                                       done = std::move(done)](const net::Response& answer) {
        if (self.get()) done(answer);
    });
}

net::Request ServerSocial::to(const std::string& method, const std::string& path) const {
    net::Request r;
    r.method = method;
    r.url = server_ + path;
    r.token = token_;
    return r;
}

void ServerSocial::load() {
    const json saved = json::parse(readAll(credentialsFile()), nullptr, false);
    if (!saved.is_object()) return;  // none yet, or unreadable: sign in afresh
    if (saved.value("server", "") != server_) return;
    id_ = saved.value("id", "");
    token_ = saved.value("token", "");
    name_ = saved.value("name", "");
    for (const json& s : saved.value("sent", json::array()))
        if (s.is_string()) sent_.insert(s.get<std::string>());
}

void ServerSocial::save() const {
    const json saved = {
        {"server", server_}, {"id", id_}, {"token", token_}, {"name", name_}, {"sent", sent_}};
    const std::string tmp = credentialsFile() + ".new";
    std::ofstream(tmp, std::ios::binary) << saved.dump(1);
    std::error_code ec;
    std::filesystem::rename(tmp, credentialsFile(), ec);
    if (ec)
        engine_->log().error("leaderboard: cannot save " + credentialsFile() + ": " + ec.message());
    else if (saved_)
        saved_();
}

}  // namespace engine::social

#include "server/HttpServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "platform/replay/Replay.h"

namespace server {

namespace {

constexpr int kPortsToTry = 20;

Request fromHttplib(const httplib::Request& in) {
    Request r;
    r.method = in.method;
    r.path = in.path;
    for (const auto& [k, v] : in.params) r.query.emplace(k, v);
    for (const auto& [k, v] : in.headers) {
        std::string lower = k;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        r.headers.emplace(lower, v);
    }
    r.body = in.body;
    r.address = in.remote_addr;
    return r;
}

void toHttplib(const Response& out, const std::string& method, httplib::Response& res) {
    res.status = out.status;
    for (const auto& [k, v] : out.headers) res.set_header(k, v);
    if (out.status == 304) return;
    std::string body = out.body;
    if (!out.file.empty()) {
        std::ifstream in(out.file, std::ios::binary);
        body.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (method == "HEAD") res.set_header("Content-Length", std::to_string(body.size()));
    res.set_content(method == "HEAD" ? std::string() : std::move(body), out.contentType);
}

// SIGTERM and SIGINT wait for one thread, which stops the server; every other thread (the
// pool, the check's workers' spawns) starts with them blocked.
std::thread stopOnSignal(httplib::Server& http) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return std::thread([&http, set] {
        int sig = 0;
        sigwait(&set, &sig);
        http.stop();
    });
}

int bindPort(httplib::Server& http, const std::string& host, int port, bool nextFree) {
    for (int i = 0; i < (nextFree ? kPortsToTry : 1); ++i) {
        if (http.bind_to_port(host, port + i)) {
            if (i) std::cout << "port " << port << " is in use; using " << port + i << " instead\n";
            return port + i;
        }
        if (port == 0) break;
    }
    return -1;
}

}  // namespace

int serveHttp(Api& api, const std::string& host, int port, bool nextFree) {
    httplib::Server http;
    http.set_payload_max_length(engine::replay::kMaxBytes + 4096);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    // Every address of every method goes to the API (which answers 404 and 405 itself), once the
    // body is in.
    const auto all = [&api](const httplib::Request& req, httplib::Response& res) {
        toHttplib(api.handle(fromHttplib(req)), req.method, res);
    };
    http.Get(".*", all).Post(".*", all).Patch(".*", all).Put(".*", all).Delete(".*", all).Options(
        ".*", all);
    std::thread stopper = stopOnSignal(http);
    const int bound =
        port == 0 ? http.bind_to_any_port(host) : bindPort(http, host, port, nextFree);
    if (bound < 0) {
        std::cerr << "fruitcascade-server: cannot listen on " << host << ":" << port
                  << (nextFree ? " or the next " + std::to_string(kPortsToTry - 1) + " ports" : "")
                  << " (in use, or not this machine's address)\n";
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        return 1;
    }
    std::cout << "listening on http://" << host << ":" << bound << std::endl;
    const bool ok = http.listen_after_bind();
    if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? 0 : 1;
}

}  // namespace server

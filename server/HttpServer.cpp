#include "server/HttpServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/replay/Replay.h"

namespace server {

namespace {

constexpr int kPortsToTry = 20;

Request fromHttplib(const httplib::Request& in) {
    Request r;
    r.method = in.method;
    r.path = in.path;
    r.target = in.target;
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

// A site file streams from the disk as it is: the library compresses only bodies it holds, so
// a precompressed file is not compressed again.
void sendFile(const std::string& path, const std::string& type, httplib::Response& res) {
    std::error_code ec;
    const auto size = static_cast<size_t>(std::filesystem::file_size(path, ec));
    if (ec) return void(res.status = 404);
    res.set_content_provider(size, type,
                             [path](size_t offset, size_t length, httplib::DataSink& sink) {
                                 std::ifstream in(path, std::ios::binary);
                                 in.seekg(static_cast<std::streamoff>(offset));
                                 std::string chunk(std::min<size_t>(length, 1 << 16), '\0');
                                 in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                                 if (in.gcount() <= 0) return false;
                                 sink.write(chunk.data(), static_cast<size_t>(in.gcount()));
                                 return true;
                             });
}

void toHttplib(const Response& out, httplib::Response& res) {
    res.status = out.status;
    for (const auto& [k, v] : out.headers) res.set_header(k, v);
    if (out.status == 304) return;
    if (!out.file.empty()) return sendFile(out.file, out.contentType, res);
    res.set_content(out.body, out.contentType);
}

// SIGTERM and SIGINT, blocked in every thread started after this (the pool, the checks'
// spawns), are waited for by one.
sigset_t blockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

// Started once the socket is bound, so the socket is this thread's to close. The library ignores
// a stop() made before it listens, and the signal would be lost with it: a signal that comes
// while listening starts waits for it (as the library's later wait_until_ready does), unless the
// server has given up (`ended`).
std::thread stopOnSignal(httplib::Server& http, sigset_t set, const std::atomic<bool>& ended) {
    return std::thread([&http, set, &ended] {
        int sig = 0;
        sigwait(&set, &sig);
        while (!http.is_running() && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
        toHttplib(api.handle(fromHttplib(req)), res);
    };
    http.Get(".*", all).Post(".*", all).Patch(".*", all).Put(".*", all).Delete(".*", all).Options(
        ".*", all);
    const sigset_t stopSignals = blockStopSignals();
    const int bound =
        port == 0 ? http.bind_to_any_port(host) : bindPort(http, host, port, nextFree);
    if (bound < 0) {
        std::cerr << "fruitcascade-server: cannot listen on " << host << ":" << port
                  << (nextFree ? " or the next " + std::to_string(kPortsToTry - 1) + " ports" : "")
                  << " (in use, or not this machine's address)\n";
        return 1;
    }
    std::atomic<bool> ended{false};
    std::thread stopper = stopOnSignal(http, stopSignals, ended);
    std::cout << "listening on http://" << host << ":" << bound << std::endl;
    const bool ok = http.listen_after_bind();
    ended = true;
    if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? 0 : 1;
}

}  // namespace server

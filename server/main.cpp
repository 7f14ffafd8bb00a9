#include <signal.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "app/SimulatedPlay.h"
#include "platform/audio/ClipQueue.h"
#include "platform/content/ContentDir.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "server/Api.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/ServerOptions.h"
#include "server/Site.h"
#include "server/Verifier.h"

namespace {

// Checks in threads play many levels at once, and the clips their sounds ask for are shared by
// every engine: each is made here, once, before any check starts, so none is made while
// another thread plays it.
void makeEveryClip(const std::string& contentDir) {
    engine::Engine e(contentDir);
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(contentDir + "/audio", ec))
        if (f.path().extension() == ".score")
            if (auto clip = e.resources().clip(f.path().stem().string()))
                engine::clip_queue::finish(*clip);
}

int serve(const ServerOptions& o, const std::string& self) {
    if (simulator::levelRows(o.contentDir).empty()) {
        std::cerr << "fruitcascade-server: no levels in " << o.contentDir << '\n';
        return 1;
    }
    std::unique_ptr<server::Database> db = server::openDatabase(o.db);
    if (!o.processes) makeEveryClip(o.contentDir);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    server::Verifier verifier(
        {self, o.contentDir, o.workers ? o.workers : cores, 64, o.cpuSeconds});
    std::unique_ptr<server::Site> site =
        o.site.empty() ? nullptr : std::make_unique<server::Site>(o.site);
    server::Api api(*db, verifier, site.get(), o.limits);
    return server::serveHttp(api, o.host, o.port, o.nextFreePort);
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions o;
    std::string error;
    if (!parseServerOptions(argc, argv, o, error)) {
        std::cerr << "fruitcascade-server: " << error << '\n' << serverUsage();
        return 2;
    }
    if (o.help) return std::cout << serverUsage(), 0;
    const std::string self = engine::executablePath(argc ? argv[0] : nullptr);
    o.contentDir = engine::findContentDir(o.contentDir, self);
    if (o.verify) return server::Verifier::workerMain(o.contentDir, o.cpuSeconds);
    // A client that goes away mid-answer is the HTTP library's to handle, not a reason to end.
    signal(SIGPIPE, SIG_IGN);
    try {
        return serve(o, self);
    } catch (const server::DbError& e) {
        std::cerr << "fruitcascade-server: " << e.what() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "fruitcascade-server: " << e.what() << '\n';
    }
    return 1;
}

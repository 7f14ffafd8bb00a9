// A request to the leaderboard server's API: "METHOD PATH?QUERY", header lines "name: value",
// an empty line, the body. Every answer has a status from 200 to 599 and, from the API, a JSON
// body; nothing throws. Runs are not played (the worker is /bin/false: a clean 500).
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/Api.h"
#include "server/Database.h"
#include "server/Site.h"
#include "server/Verifier.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

server::Request requestOf(const std::string& text) {
    server::Request r;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::istringstream first(line);
    std::string target;
    first >> r.method >> target;
    const size_t q = target.find('?');
    r.path = target.substr(0, q);
    if (q != std::string::npos) {
        const size_t eq = target.find('=', q);
        r.query[target.substr(q + 1, eq == std::string::npos ? std::string::npos : eq - q - 1)] =
            eq == std::string::npos ? "" : target.substr(eq + 1);
    }
    while (std::getline(in, line) && !line.empty()) {
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            r.headers[line.substr(0, colon)] = line.substr(std::min(line.size(), colon + 2));
    }
    r.body.assign(std::istreambuf_iterator<char>(in), {});
    r.address = "127.0.0.1";
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto db = server::openDatabase((fuzz::scratch() / "board.sqlite").string());
    static server::Verifier verifier({"/bin/false", FC_CONTENT_DIR, 1, 4, 1, true});
    static server::Site site(FC_CONTENT_DIR);
    static server::Api api(*db, verifier, &site, {1000000, 1000000, 1000000000});
    const server::Request r = requestOf(fuzz::text(data, size));
    const server::Response res = api.handle(r);
    if (res.status < 200 || res.status > 599) std::abort();
    if (res.file.empty() && res.status != 304 &&
        nlohmann::json::parse(res.body, nullptr, false).is_discarded())
        std::abort();
    return 0;
}

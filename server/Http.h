#pragma once
#include <map>
#include <string>

// The requests and answers the API handles, apart from the HTTP library that carries them, so
// the handlers can be called directly (tests, the fuzz target).
namespace server {

struct Request {
    std::string method;  // GET, POST, PATCH...
    std::string path;    // decoded, without the query
    std::string target;  // as sent: the path undecoded, and the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;  // names in lowercase
    std::string body;
    std::string address;  // the client's IP address
    std::string header(const std::string& lower) const {
        auto it = headers.find(lower);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
    std::string file;  // a site file to send as the body (large files are not copied)
};

// Milliseconds since 1970: when a player, a run or a best was stored.
long long nowMs();

// {"error": why} with `status`.
Response errorResponse(int status, const std::string& why);

}  // namespace server

#pragma once
// HTTP requests that never hold up a frame: the host sends them off the main thread (a worker
// with libcurl on a desktop, fetch in a browser) and hands each answer to `post`, which queues it
// for the main thread.
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

struct Request {
    std::string method = "GET";
    std::string url;
    std::string token;  // sent as "Authorization: Bearer TOKEN" when not empty
    std::string body;
    std::string contentType = "application/json";
};

struct Response {
    int status = 0;     // 0: no answer (no network, no server)
    std::string body;   // the answer's body
    std::string error;  // why there was no answer
};

class HttpClient {
  public:
    using Done = std::function<void(Response)>;
    using Post = std::function<void(std::function<void()>)>;
    virtual ~HttpClient() = default;
    virtual void send(Request request, Done done) = 0;
};

// The host's client; `post` must be safe to call from another thread (Engine::post is).
std::unique_ptr<HttpClient> makeHttpClient(HttpClient::Post post);

}  // namespace engine::net

#include "platform/net/Http.h"

#include <emscripten.h>

#include <deque>
#include <map>
#include <utility>

// From web/library.js: one fetch to the page's origin; its answer comes back through
// fc_fetch_buffer and fc_fetch_answer below, in a later task of the page's event loop.
extern "C" void fc_fetch(int id, const char* method, const char* url, const char* token,
                         const char* body, size_t size, const char* contentType);
// platform/web/Host.cpp: a game resting on a still screen takes a frame for the answer now.
extern "C" void fc_wake();

namespace engine::net {

namespace {

// A client's requests go one at a time, so answers come in the order they were asked (a run is
// checked before the board that shows it is read), as they do from the desktop's worker.
struct Line {
    HttpClient::Post post;
    std::deque<std::pair<Request, HttpClient::Done>> waiting;
    HttpClient::Done current;
    bool busy = false;
};

// A fetch on its way; its client may be gone (a new game) by the time it answers.
struct Flight {
    std::weak_ptr<Line> line;
    Response answer;
};

std::map<int, Flight>& flights() {
    static std::map<int, Flight> onTheirWay;
    return onTheirWay;
}

void sendNext(const std::shared_ptr<Line>& line) {
    if (line->busy || line->waiting.empty()) return;
    static int lastId = 0;
    auto [request, done] = std::move(line->waiting.front());
    line->waiting.pop_front();
    line->busy = true;
    line->current = std::move(done);
    const int id = ++lastId;
    flights()[id] = Flight{line, {}};
    fc_fetch(id, request.method.c_str(), request.url.c_str(), request.token.c_str(),
             request.body.data(), request.body.size(), request.contentType.c_str());
}

class FetchClient : public HttpClient {
  public:
    explicit FetchClient(Post post) : line_(std::make_shared<Line>()) {
        line_->post = std::move(post);
    }
    void send(Request request, Done done) override {
        line_->waiting.emplace_back(std::move(request), std::move(done));
        sendNext(line_);
    }

  private:
    std::shared_ptr<Line> line_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpClient::Post post) {
    return std::make_unique<FetchClient>(std::move(post));
}

}  // namespace engine::net

using engine::net::flights;

// Room for the answer's `size` bytes (the error's words when there was no answer).
extern "C" EMSCRIPTEN_KEEPALIVE char* fc_fetch_buffer(int id, int size) {
    auto it = flights().find(id);
    if (it == flights().end() || size < 0) return nullptr;
    std::string& body = it->second.answer.body;
    body.resize(static_cast<size_t>(size));
    return body.data();
}

// The fetch `id` is over: `status` 0 when there was no answer. The answer goes to the engine's
// queue, to be handled on a frame like the desktop's, and the next request goes out.
extern "C" EMSCRIPTEN_KEEPALIVE void fc_fetch_answer(int id, int status) {
    auto it = flights().find(id);
    if (it == flights().end()) return;
    engine::net::Flight flight = std::move(it->second);
    flights().erase(it);
    const std::shared_ptr<engine::net::Line> line = flight.line.lock();
    if (!line) return;
    engine::net::Response answer = std::move(flight.answer);
    answer.status = status;
    if (status == 0) answer.error = std::exchange(answer.body, "");
    line->busy = false;
    line->post([done = std::move(line->current), answer = std::move(answer)] {
        if (done) done(answer);
    });
    fc_wake();
    engine::net::sendNext(line);
}

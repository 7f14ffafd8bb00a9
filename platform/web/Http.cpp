#include "platform/net/Http.h"

namespace engine::net {

namespace {

// The page has no client yet: every request is answered "no answer" on a later frame, so the
// game keeps to its offline boards.
class NoNetwork : public HttpClient {
  public:
    explicit NoNetwork(Post post) : post_(std::move(post)) {}
    void send(Request, Done done) override {
        post_([done = std::move(done)] {
            done(Response{0, "", "no network client in this build"});
        });
    }

  private:
    Post post_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpClient::Post post) {
    return std::make_unique<NoNetwork>(std::move(post));
}

}  // namespace engine::net

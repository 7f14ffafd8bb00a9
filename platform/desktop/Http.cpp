#include "platform/net/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <exception>
#include <string>

#include "platform/core/Worker.h"

namespace engine::net {

namespace {

constexpr long kTimeoutSeconds = 15;

// libcurl and the thirty libraries it brings (TLS, LDAP, Kerberos...) are loaded when a game
// first talks to a server: linked, they cost every start a tenth of its CPU before the first
// frame, and most games never sign in.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_reset) reset = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFree = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

// Null when libcurl is not installed; the library stays loaded for the process's life.
const Curl* loadCurl() {
    static const Curl* loaded = []() -> const Curl* {
        static Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        const bool all =
            bind(lib, "curl_global_init", c.globalInit) && bind(lib, "curl_easy_init", c.init) &&
            bind(lib, "curl_easy_reset", c.reset) && bind(lib, "curl_easy_setopt", c.setopt) &&
            bind(lib, "curl_easy_perform", c.perform) &&
            bind(lib, "curl_easy_getinfo", c.getinfo) &&
            bind(lib, "curl_easy_strerror", c.strerror) &&
            bind(lib, "curl_easy_cleanup", c.cleanup) &&
            bind(lib, "curl_slist_append", c.slistAppend) &&
            bind(lib, "curl_slist_free_all", c.slistFree);
        return all && c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK ? &c : nullptr;
    }();
    return loaded;
}

// Nothing thrown may cross libcurl's frames: a body that cannot be kept ends the transfer, which
// then answers with libcurl's own error.
size_t collect(char* data, size_t size, size_t count, void* out) {
    try {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    } catch (const std::exception&) {
        return 0;
    }
}

Response perform(const Curl& api, CURL* curl, const Request& r) {
    Response answer;
    api.reset(curl);
    api.setopt(curl, CURLOPT_URL, r.url.c_str());
    api.setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    api.setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    api.setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    if (r.method != "GET") {
        api.setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        api.setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    }
    curl_slist* headers = api.slistAppend(nullptr, ("Content-Type: " + r.contentType).c_str());
    if (!r.token.empty())
        headers = api.slistAppend(headers, ("Authorization: Bearer " + r.token).c_str());
    api.setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = api.perform(curl);
    api.slistFree(headers);
    if (code != CURLE_OK) {
        answer.error = api.strerror(code);
        answer.body.clear();
        return answer;
    }
    long status = 0;
    api.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    return answer;
}

// libcurl's handle, made on the worker by its first request (loading libcurl is the worker's
// work too), and cleaned up once the worker has stopped.
class Session {
  public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (curl_) api_->cleanup(curl_);
    }
    Response answer(const Request& r) {
        if (!tried_) {
            tried_ = true;
            api_ = loadCurl();
            curl_ = api_ ? api_->init() : nullptr;
        }
        return curl_ ? perform(*api_, curl_, r) : Response{0, "", "no libcurl"};
    }

  private:
    const Curl* api_ = nullptr;
    CURL* curl_ = nullptr;
    bool tried_ = false;
};

// One worker sends the requests in order; a game sends a few at a time.
class CurlClient : public HttpClient {
  public:
    explicit CurlClient(Post post) : post_(std::move(post)) {}
    void send(Request request, Done done) override {
        worker_.run([this, request = std::move(request), done = std::move(done)]() mutable {
            Response answer = answerTo(request);
            post_([done = std::move(done), answer = std::move(answer)]() mutable {
                if (done) done(std::move(answer));
            });
        });
    }

  private:
    // A request that fails in our own code is answered as one the network failed.
    Response answerTo(const Request& r) {
        try {
            return session_.answer(r);
        } catch (const std::exception& e) {
            return Response{0, "", e.what()};
        }
    }

    Post post_;
    Session session_;                                       // the worker's alone while it runs
    engine::Worker worker_{"http: an answer was dropped"};  // last: stops before the rest goes
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpClient::Post post) {
    return std::make_unique<CurlClient>(std::move(post));
}

}  // namespace engine::net

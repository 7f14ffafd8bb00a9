#include "platform/net/Http.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::net {

namespace {

constexpr long kTimeoutSeconds = 15;

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Response perform(CURL* curl, const Request& r) {
    Response answer;
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    if (r.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    }
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + r.contentType).c_str());
    if (!r.token.empty())
        headers = curl_slist_append(headers, ("Authorization: Bearer " + r.token).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        answer.error = curl_easy_strerror(code);
        answer.body.clear();
        return answer;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    return answer;
}

// One worker sends the requests in order; a game sends a few at a time.
class CurlClient : public HttpClient {
  public:
    explicit CurlClient(Post post) : post_(std::move(post)), thread_([this] { run(); }) {}
    ~CurlClient() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void send(Request request, Done done) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({std::move(request), std::move(done)});
        }
        wake_.notify_all();
    }

  private:
    struct Job {
        Request request;
        Done done;
    };
    void run() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        CURL* curl = curl_easy_init();
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            Response answer = curl ? perform(curl, job.request) : Response{0, "", "no libcurl"};
            post_([done = std::move(job.done), answer = std::move(answer)]() mutable {
                if (done) done(std::move(answer));
            });
        }
        if (curl) curl_easy_cleanup(curl);
    }

    Post post_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient(HttpClient::Post post) {
    return std::make_unique<CurlClient>(std::move(post));
}

}  // namespace engine::net

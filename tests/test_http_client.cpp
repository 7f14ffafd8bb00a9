#include <gtest/gtest.h>

#if FC_THREADS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Http.h"

namespace {

// A loopback port that is bound but never listens: every connection to it is refused at once.
struct RefusingPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    RefusingPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
    }
    ~RefusingPort() { close(fd); }
};

// The answers reach the game only through `post`, in the order they were asked, each with the
// reason there was none; the worker that sends them goes with the client.
TEST(HttpClient, AnswersComeThroughPostInTheOrderAskedAndSayWhyThereWasNone) {
    RefusingPort refusing;
    ASSERT_NE(refusing.port, 0);
    std::mutex m;
    std::condition_variable posted;
    std::vector<std::function<void()>> queue;
    std::vector<std::string> answers;
    {
        auto client = engine::net::makeHttpClient([&](std::function<void()> work) {
            std::lock_guard<std::mutex> lock(m);
            queue.push_back(std::move(work));
            posted.notify_all();
        });
        const std::string base = "http://127.0.0.1:" + std::to_string(refusing.port);
        for (const char* path : {"/a", "/b", "/c"}) {
            engine::net::Request r;
            r.url = base + path;
            client->send(r, [&answers, path](engine::net::Response answer) {
                answers.push_back(std::string(path) + " " + std::to_string(answer.status) +
                                  (answer.error.empty() ? " no reason" : " a reason"));
            });
        }
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(
            posted.wait_for(lock, std::chrono::seconds(60), [&] { return queue.size() == 3; }));
        EXPECT_TRUE(answers.empty()) << "nothing answered before the main thread runs it";
    }
    for (auto& work : queue) work();
    EXPECT_EQ(answers,
              (std::vector<std::string>{"/a 0 a reason", "/b 0 a reason", "/c 0 a reason"}));
}

}  // namespace
#endif

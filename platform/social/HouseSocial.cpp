#include "platform/social/HouseSocial.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine::social {

HouseSocial& HouseSocial::Install(Engine& engine, const SocialSettings& settings) {
    GameObject& object = engine.CreateObject("HouseSocial");
    engine.DontDestroyOnLoad(object);
    HouseSocial& service = object.AddComponent<HouseSocial>();
    service.engine_ = &engine;
    service.tuning_ = settings.houseSocial;
    Social::Use(engine, service.asPlatform());
    return service;
}

std::shared_ptr<SocialPlatform> HouseSocial::asPlatform() {
    return std::static_pointer_cast<HouseSocial>(shared_from_this());
}

void HouseSocial::Authenticate(std::function<void(bool success)> done) {
    ++authentications_;
    signIns_.push_back(
        {engine_->unscaledTime() + tuning_.signInLatencySeconds, tuning_.signInSucceeds, done});
}

void HouseSocial::ReportScore(int64_t score, const std::string& board,
                              std::function<void(bool success)> done) {
    // As a real service does, a player who is not signed in cannot report.
    if (authenticated_) {
        scores_.push_back({board, score});
        engine_->log().write("leaderboard " + board + ": score " + std::to_string(score));
    }
    post([done = std::move(done), ok = authenticated_] {
        if (done) done(ok);
    });
}

void HouseSocial::Update() {
    const double now = engine_->unscaledTime();
    auto due = std::stable_partition(signIns_.begin(), signIns_.end(),
                                     [now](const SignIn& s) { return s.at > now; });
    std::vector<SignIn> finished(std::make_move_iterator(due),
                                 std::make_move_iterator(signIns_.end()));
    signIns_.erase(due, signIns_.end());
    for (const auto& s : signIns_) engine_->wakeAt(s.at);
    for (auto& s : finished) {
        post([self = ref<HouseSocial>(), s = std::move(s)] {
            if (HouseSocial* service = self.get()) service->authenticated_ = s.success;
            if (s.done) s.done(s.success);
        });
    }
}

void HouseSocial::post(std::function<void()> work) {
    engine_->post(std::move(work));
}

}  // namespace engine::social

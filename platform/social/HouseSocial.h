#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/social/Social.h"
#include "platform/social/SocialSettings.h"

namespace engine::social {

// Our own stand-in for the social service, without a network: a sign-in finishes after a latency
// of simulated time with the outcome the tuning gives, scores are kept in memory and written to
// the debug log. Completions reach the main thread through Engine::post.
class HouseSocial : public Behaviour, public SocialPlatform, public LocalUser {
  public:
    struct Score {
        std::string board;
        int64_t value = 0;
    };

    // Makes the service as a persistent object of `engine` and makes it the engine's current one.
    static HouseSocial& Install(Engine& engine, const SocialSettings& settings);
    std::shared_ptr<SocialPlatform> asPlatform();

    LocalUser& localUser() override { return *this; }
    void Authenticate(std::function<void(bool success)> done) override;
    bool authenticated() const override { return authenticated_; }
    void ReportScore(int64_t score, const std::string& board,
                     std::function<void(bool success)> done) override;

    HouseSocialTuning& tuning() { return tuning_; }  // read at each sign-in request
    const std::vector<Score>& scores() const { return scores_; }
    int authenticationCount() const { return authentications_; }

    void Update() override;

  private:
    struct SignIn {
        double at = 0;
        bool success = false;
        std::function<void(bool)> done;
    };
    void post(std::function<void()> work);

    Engine* engine_ = nullptr;
    HouseSocialTuning tuning_;
    bool authenticated_ = false;
    int authentications_ = 0;
    std::vector<SignIn> signIns_;
    std::vector<Score> scores_;
};

}  // namespace engine::social

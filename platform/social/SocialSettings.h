#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace engine::social {

// How our stand-in service behaves; a store's service ignores these.
struct HouseSocialTuning {
    double signInLatencySeconds = 0.5;  // from a sign-in request to its completion
    bool signInSucceeds = true;
};

// content/settings/social.json.
struct SocialSettings {
    std::string leaderboard = "xxxxxxxxxxxxxx";  // the leaderboard's identifier on the service
    HouseSocialTuning houseSocial;

    // Throws ContentError naming the file and the field for a missing, unknown or bad field.
    static SocialSettings Load(const std::string& file);
    // The settings file of the engine's content folder, read once per process.
    static const SocialSettings& ForEngine(Engine& engine);
    static std::string fileIn(const std::string& contentDir);
};

}  // namespace engine::social

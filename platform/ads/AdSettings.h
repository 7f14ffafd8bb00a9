#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace engine::ads {

// The identifiers the ads network issued for this game.
struct AdIds {
    std::string application;
    std::string banner;
    std::string interstitial;
    std::string rewardedVideo;
};

// How our house-ads stand-in behaves; a network's SDK ignores these.
struct HouseAdsTuning {
    double loadLatencySeconds = 1;  // from a load request to its loaded or failed event
    double fillRate = 1;            // share of loads that get an ad, 0 to 1
    double videoSeconds = 5;        // length of a rewarded video
    uint32_t seed = 1;              // for the fill decisions
    std::string rewardType = "gold";
    double rewardAmount = 1;
};

// content/settings/ads.json.
struct AdSettings {
    AdIds ids;
    HouseAdsTuning houseAds;

    // Throws ContentError naming the file and the field for a missing, unknown or bad field.
    static AdSettings Load(const std::string& file);
    // The settings file of the engine's content folder, read once per process.
    static const AdSettings& ForEngine(Engine& engine);
    static std::string fileIn(const std::string& contentDir);
};

}  // namespace engine::ads

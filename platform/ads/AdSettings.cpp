#include "platform/ads/AdSettings.h"

#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"
#include "platform/core/Engine.h"

namespace engine::ads {

AdSettings AdSettings::Load(const std::string& file) {
    SettingsFile::Section root = SettingsFile::Open(file);
    root.allowOnly({"ids", "houseAds"});
    AdSettings s;
    SettingsFile::Section ids = root.section("ids");
    s.ids.application = ids.text("application");
    s.ids.banner = ids.text("banner");
    s.ids.interstitial = ids.text("interstitial");
    s.ids.rewardedVideo = ids.text("rewardedVideo");
    ids.checkNoOthers();

    SettingsFile::Section house = root.section("houseAds");
    HouseAdsTuning& t = s.houseAds;
    t.loadLatencySeconds = house.number("loadLatencySeconds", 0, 60);
    t.fillRate = house.number("fillRate", 0, 1);
    t.videoSeconds = house.number("videoSeconds", 0.1, 60);
    t.seed = static_cast<uint32_t>(house.number("seed", 0, 4294967295.0));
    t.rewardType = house.text("rewardType");
    t.rewardAmount = house.number("rewardAmount", 0, 1e6);
    house.checkNoOthers();
    return s;
}

const AdSettings& AdSettings::ForEngine(Engine& engine) {
    return CachedSettings<AdSettings>(fileIn(engine.resources().contentDir()));
}

std::string AdSettings::fileIn(const std::string& contentDir) {
    return contentDir + "/settings/ads.json";
}

}  // namespace engine::ads

#include "platform/ads/MobileAds.h"

#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/EngineService.h"

namespace engine::ads {

namespace {
using Service = EngineService<AdsSdk>;

std::shared_ptr<AdsSdk> houseAds(Engine& engine) {
    return HouseAds::Install(engine, AdSettings::ForEngine(engine),
                             HouseAds::defaultDelivery(engine))
        .asSdk();
}
}  // namespace

AdsSdk& MobileAds::Sdk() {
    return Service::get(Engine::current(), houseAds);
}

void MobileAds::Use(Engine& engine, const std::shared_ptr<AdsSdk>& sdk) {
    Service::use(engine, sdk);
}

void MobileAds::SetFactory(Engine& engine, Factory f) {
    Service::setFactory(engine, std::move(f));
}

}  // namespace engine::ads

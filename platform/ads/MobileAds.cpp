#include "platform/ads/MobileAds.h"

#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"

namespace engine::ads {

namespace {
struct Current {
    const Engine* engine = nullptr;
    std::weak_ptr<AdsSdk> sdk;  // weak: the engine owns it
};
Current& current() {
    static Current c;
    return c;
}
MobileAds::Factory& factory() {
    static MobileAds::Factory f = [](Engine& engine) {
        return HouseAds::Install(engine, AdSettings::ForEngine(engine), HouseAds::defaultDelivery())
            .asSdk();
    };
    return f;
}
}  // namespace

AdsSdk& MobileAds::Sdk() {
    Engine& engine = Engine::current();
    std::shared_ptr<AdsSdk> sdk;
    if (current().engine == &engine) sdk = current().sdk.lock();
    if (!sdk) {
        sdk = factory()(engine);
        Use(engine, sdk);
    }
    return *sdk;  // the engine keeps it alive
}

void MobileAds::Use(Engine& engine, const std::shared_ptr<AdsSdk>& sdk) {
    current().engine = &engine;
    current().sdk = sdk;
}

void MobileAds::SetFactory(Factory f) {
    factory() = std::move(f);
}

}  // namespace engine::ads

#include "platform/social/Social.h"

#include "platform/core/EngineService.h"
#include "platform/social/HouseSocial.h"

namespace engine::social {

namespace {
using Service = EngineService<SocialPlatform>;

std::shared_ptr<SocialPlatform> houseSocial(Engine& engine) {
    return HouseSocial::Install(engine, SocialSettings::ForEngine(engine)).asPlatform();
}
}  // namespace

SocialPlatform& Social::Active() {
    return Service::get(Engine::current(), houseSocial);
}

void Social::Use(Engine& engine, const std::shared_ptr<SocialPlatform>& platform) {
    Service::use(engine, platform);
}

void Social::SetFactory(Engine& engine, Factory f) {
    Service::setFactory(engine, std::move(f));
}

}  // namespace engine::social

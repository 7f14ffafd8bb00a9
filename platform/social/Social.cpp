#include "platform/social/Social.h"

#include "platform/core/Engine.h"
#include "platform/social/HouseSocial.h"

namespace engine::social {

namespace {
struct Current {
    const Engine* engine = nullptr;
    std::weak_ptr<SocialPlatform> platform;  // weak: the engine owns it
};
Current& current() {
    static Current c;
    return c;
}
Social::Factory& factory() {
    static Social::Factory f = [](Engine& engine) {
        return HouseSocial::Install(engine, SocialSettings::ForEngine(engine)).asPlatform();
    };
    return f;
}
}  // namespace

SocialPlatform& Social::Active() {
    Engine& engine = Engine::current();
    std::shared_ptr<SocialPlatform> platform;
    if (current().engine == &engine) platform = current().platform.lock();
    if (!platform) {
        platform = factory()(engine);
        Use(engine, platform);
    }
    return *platform;  // the engine keeps it alive
}

void Social::Use(Engine& engine, const std::shared_ptr<SocialPlatform>& platform) {
    current().engine = &engine;
    current().platform = platform;
}

void Social::SetFactory(Factory f) {
    factory() = std::move(f);
}

}  // namespace engine::social

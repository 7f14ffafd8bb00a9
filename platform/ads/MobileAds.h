#pragma once
#include <functional>
#include <memory>

#include "platform/ads/AdsSdk.h"

namespace engine {
class Engine;
}

namespace engine::ads {

// Where the game finds the ads SDK of the running engine.
class MobileAds {
  public:
    // Makes the SDK for an engine. The engine must own what it returns (as a component of a
    // persistent object), so that the SDK ends with it and never outlives what it posts to.
    using Factory = std::function<std::shared_ptr<AdsSdk>(Engine&)>;

    // The current engine's SDK, made by the factory on first use.
    static AdsSdk& Sdk();
    // Makes `sdk` the current engine's SDK.
    static void Use(Engine& engine, const std::shared_ptr<AdsSdk>& sdk);
    // Replaces, for `engine`, the default factory, which makes our house-ads stand-in.
    static void SetFactory(Engine& engine, Factory factory);
};

}  // namespace engine::ads

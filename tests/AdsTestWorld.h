/*
 * Builds an engine, installs the house ads on it and loads a scene whose one object carries an
 * AdsManager, all in the constructor. A test then advances time with run() and looks at the
 * outcome through the ads manager, the rewarded video and the engine's log.
 */
#pragma once
// A scene with one ads controller on our house-ads SDK, stepped on simulated time.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Store.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/HouseAdObjects.h"
#include "platform/ads/HouseAds.h"
#include "services/AdsManager.h"
#include "state/GameData.h"

struct AdsTestWorld {
    // Declared before house, so the engine is destroyed after the reference to its ads is
    // released.
    engine::Engine e{FC_CONTENT_DIR};
    engine::Ref<engine::ads::HouseAds> house;

    explicit AdsTestWorld(engine::ads::HouseAdsTuning tuning = defaultTuning(),
                          engine::ads::Delivery delivery = engine::ads::Delivery::SimulatedTime) {
        e.log().setEcho(false);
        GameData::Gold = 5;
        auto settings = engine::ads::AdSettings::ForEngine(e);
        settings.houseAds = tuning;
        // The ads are installed before the scene loads, so they are already in place when the
        // AdsManager is created.
        house = engine::RefTo(&engine::ads::HouseAds::Install(e, settings, delivery));
        // The scene's name is ignored: whichever is loaded gets the same single object.
        e.setSceneFactory([](engine::Engine& engine, const std::string&) {
            engine.CreateObject("Ads").AddComponent<AdsManager>();
        });
        e.LoadSceneNow("T");
    }

    static engine::ads::HouseAdsTuning defaultTuning() {
        engine::ads::HouseAdsTuning t;
        t.loadLatencySeconds = 1;
        t.fillRate = 1;
        t.videoSeconds = 5;
        return t;
    }

    void run(double seconds) {
        // Rounds to the nearest whole frame, since truncation could lose one to floating-point
        // error: 5 s gives 300 frames, 0.01 s gives 1.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) e.step(1.0 / 60);
    }

    AdsManager& ads() { return *AdsManager::Instance(); }
    engine::ads::HouseRewardedVideo& video() {
        // The cast is unchecked and relies on the installed house ads handing out their own video
        // type.
        return static_cast<engine::ads::HouseRewardedVideo&>(*house->RewardBasedVideo());
    }

    // The log lines written since `from`.
    std::vector<std::string> logSince(size_t from) {
        const auto& lines = e.log().lines();
        // A start beyond the end is clamped, giving an empty list instead of an invalid range.
        return {lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end()};
    }
    // Take this before an action and pass it to logSince() to get just the lines the action wrote.
    size_t logSize() { return e.log().lines().size(); }
    long count(const std::string& line) {
        const auto& lines = e.log().lines();
        // Matches whole lines, not parts of them.
        return std::count(lines.begin(), lines.end(), line);
    }
};

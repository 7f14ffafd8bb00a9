#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/Api.h"
#include "platform/core/Engine.h"

// An engine on simulated time, with scenes built in code by name.
class EngineFixture : public ::testing::Test {
  protected:
    engine::Engine engine{FC_CONTENT_DIR};
    std::map<std::string, std::function<void(engine::Engine&)>> scenes;

    EngineFixture() {
        engine.log().setEcho(false);
        engine.setSceneFactory([this](engine::Engine& e, const std::string& name) {
            auto it = scenes.find(name);
            if (it != scenes.end()) it->second(e);
        });
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    // Steps until `seconds` of simulated time have passed since the engine started.
    void until(double seconds, double dt = 1.0 / 60) {
        while (engine.unscaledTime() + 1e-9 < seconds) engine.step(dt);
    }
};

#include "platform/debug/Probe.h"

#include <cstdio>

#include "platform/Api.h"
#include "platform/content/Fields.h"

namespace engine {

namespace {

class FrameProbe : public Behaviour {
  public:
    double wait = 0.5;
    int updatesToLog = 1;

    void Awake() override { say("awake"); }
    void Start() override {
        say("start");
        StartCoroutine(waitThenSay());
    }
    void Update() override {
        if (updates_++ < updatesToLog) say("update");
    }

  private:
    Routine waitThenSay() {
        co_await WaitForSeconds(wait);
        say("routine");
    }
    void say(const char* step) {
        char t[32];
        std::snprintf(t, sizeof t, "%.4f", Time::time());
        Debug::Log("probe " + gameObject().name + " " + step + " frame " +
                   std::to_string(Engine::current().frameCount()) + " time " + t);
    }
    int updates_ = 0;
};

}  // namespace

void registerProbe() {
    RegisterComponent("FrameProbe", [](GameObject& o, const Fields& f) {
        auto& p = o.AddComponent<FrameProbe>();
        p.wait = f.Float("wait", 0.5f);
        p.updatesToLog = f.Int("updatesToLog", 1);
    });
}

}  // namespace engine
